// A full-screen dialog's frames go to the terminal through the toolkit's
// screen model (Torvane/ScreenModelOutput.h): after the first frame, each key
// sends only the cells that changed, tens of bytes instead of thousands,
// which is what a serial console or a slow link needs.
//
// CFullScreenSession (FullScreenSession.h) holds one for the dialog's lifetime, so that
// every full-screen dialog draws through it. It is put in place once the
// dialog's screen is open and taken away before that screen is left: the
// alternate-screen switches that CFullScreenSession writes straight to the
// terminal then never happen behind a model that is still used. A signal
// handler that writes to the terminal while a dialog is open (a stop, a
// continue) calls NotifyTerminalChanged afterwards, and a resize does too
// (TerminalChanges.h): the next flush is then a full frame.
//
// The keys come from descriptor 0 and the screen is descriptor 1 whatever the
// script redirected (TerminalRouting.h), so descriptor 1 is the one the model
// draws on. Standard output that is no terminal gets the frames as they are.
//
// For tests and comparisons only: TORVANE_NO_SCREEN_MODEL (any value but empty
// or 0) sends every frame whole, as the toolkit writes it.
#pragma once

#include <optional>

#include "Torvane/ScreenModelOutput.h"

namespace Torvane {
namespace Command {

class CModelledOutput {
public:
    CModelledOutput() = default;
    ~CModelledOutput() { Stop(); }
    CModelledOutput(const CModelledOutput&) = delete;
    CModelledOutput& operator=(const CModelledOutput&) = delete;

    // Puts the model between standard output and the terminal, when
    // descriptor 1 is a terminal and the setting above does not say no.
    // Flushes standard output first.
    void Start() noexcept;
    // Takes it away again, putting back the standard output it found. The
    // caller flushes or drops what the stream holds first. A write to the
    // terminal that failed under the model is kept as the screen's
    // (ScreenOutput.h), since the model's stream and its error flag go.
    void Stop() noexcept;

    // Standard output is the model's stream.
    bool Active() const { return output.has_value() && output->IsActive(); }

private:
    std::optional<ConsoleTools::CScreenModelOutput> output;
};

} // namespace Command
} // namespace Torvane
