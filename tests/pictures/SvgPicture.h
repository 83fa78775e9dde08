// A terminal screen as an SVG picture: one cell per character in a monospace
// font, each run of text and each run of background in its colours.
#pragma once

#include <string>

#include "Screen.h"

namespace TorvanePictures {

// The whole screen, cell by cell. The same screen always gives the same bytes,
// one line per run, so that a changed picture reads as a diff of its rows.
std::string RenderSvg(const TorvaneTest::CScreen& screen);

} // namespace TorvanePictures
