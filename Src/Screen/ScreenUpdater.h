// The screen model and the renderer together: the bytes written for the
// terminal in, the bytes the terminal needs out.
//
// Each call gets what was written since the last one (a flush of standard
// output: before every key read, or when the buffer is full). When the model
// knows the whole screen afterwards, only the difference goes out; otherwise
// the bytes go out as they were written, which is always right, and the
// model learns from them until it knows the screen again. A sequence cut off
// at the end of a call is held back until the call that completes it.
#pragma once

#include <cstddef>
#include <string>

#include "ScreenModel.h"
#include "ScreenRenderer.h"

namespace Torvane {
namespace ConsoleTools {

class CScreenUpdater {
public:
    CScreenUpdater(int columns, int rows);

    // The terminal changed (a resize, a continue after a stop): nothing of
    // its screen is known; the next output is what was written, as it was.
    void TerminalChanged(int columns, int rows);

    // Appends to `out` what the terminal needs for `bytes`.
    void Update(const char* bytes, std::size_t count, std::string& out);

    // From now on every byte goes out as it was written (for when the model
    // cannot be kept up, such as a failed allocation). `heldBack` gets the
    // bytes held back so far, which must go out before the next ones.
    void Abandon(std::string& heldBackBytes) noexcept
    {
        model.Abandon();
        heldBackBytes.swap(heldBack);
        heldBack.clear();
    }

    int Columns() const { return model.Grid().Columns(); }
    int Rows() const { return model.Grid().Rows(); }
    const CScreenModel& Model() const { return model; }
    const CScreenRenderer& Renderer() const { return renderer; }

private:
    CScreenModel model;
    CScreenRenderer renderer;
    std::string heldBack;            // an unfinished sequence the terminal has not been sent yet
    bool terminalInsideItem = false; // the terminal was sent part of a sequence: the rest must follow as it is
};

} // namespace ConsoleTools
} // namespace Torvane
