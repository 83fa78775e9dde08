// The screen model and the renderer together: the bytes written for the
// terminal in, the bytes the terminal needs out.
//
// Each call gets what was written since the last one (a flush of standard
// output: before every key read, or when the buffer is full). The same bytes
// as the last call's, when they cannot change the screen, are not applied
// again. When the model knows the whole screen afterwards, only the
// difference goes out; otherwise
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
        unchangingBytes.clear();
    }

    int Columns() const { return model.Grid().Columns(); }
    int Rows() const { return model.Grid().Rows(); }
    const CScreenModel& Model() const { return model; }
    const CScreenRenderer& Renderer() const { return renderer; }

private:
    // The bytes are unchangingBytes: on the screen that nothing has changed
    // since the last call, they change nothing.
    bool repeatsUnchangingBytes(const char* bytes, std::size_t count) const;

    CScreenModel model;
    CScreenRenderer renderer;
    std::string heldBack;            // an unfinished sequence the terminal has not been sent yet
    bool terminalInsideItem = false; // the terminal was sent part of a sequence: the rest must follow as it is
    // The bytes of the last call when the same bytes again would leave the
    // model as it is: they left it as they found it, or they leave the same
    // screen however often they come (CScreenModel::LastWriteRepeatable).
    // The toolkit draws a frame for every byte of a key, the same frame for
    // all but the last, so most such calls come again. Empty otherwise.
    std::string unchangingBytes;
};

} // namespace ConsoleTools
} // namespace Torvane
