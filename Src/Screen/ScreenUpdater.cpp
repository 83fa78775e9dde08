#include "ScreenUpdater.h"

#include <cstring>

namespace Torvane {
namespace ConsoleTools {

CScreenUpdater::CScreenUpdater(int columns, int rows) : model(columns, rows), renderer(columns, rows) {}

void CScreenUpdater::TerminalChanged(int columns, int rows)
{
    model.Forget(columns, rows);
    renderer.Forget(columns, rows);
    unchangingBytes.clear();
}

bool CScreenUpdater::repeatsUnchangingBytes(const char* bytes, std::size_t count) const
{
    return count != 0 && count == unchangingBytes.size()
        && std::memcmp(bytes, unchangingBytes.data(), count) == 0;
}

void CScreenUpdater::Update(const char* bytes, std::size_t count, std::string& out)
{
    // The model and the terminal are in the same state as before the last
    // call, and the same bytes take them to the same state again.
    if (repeatsUnchangingBytes(bytes, count)) {
        return;
    }
    unchangingBytes.clear();
    // Before the bytes, the terminal is in the model's state (the last call
    // rendered it or passed its bytes on); what the renderer compares besides
    // (the cells, the cursor, the colours) tells whether they changed it.
    const bool comparable = model.FullyKnown() && !model.InsideItem() && !model.AfterGlyph();
    model.Apply(bytes, count);
    const bool mustPassThrough = model.TakeMustPassThrough();
    const std::string modeChanges = model.TakeModeChanges();  // in `bytes` already when they pass through
    CScreenChanges changes;
    changes.Scrolls = model.TakeScrolls();
    changes.Erased = model.TakeErased();
    const bool unfinishedTooLong = model.InsideItem() && model.UnfinishedItemTooLong();
    if (mustPassThrough || terminalInsideItem || unfinishedTooLong || !model.FullyKnown()) {
        out += heldBack;
        out.append(bytes, count);
        heldBack.clear();
        terminalInsideItem = model.InsideItem();
        if (!model.Lost()) {
            renderer.Adopt(model);
        }
        return;
    }
    out += modeChanges;
    const std::size_t sentBefore = out.size();
    renderer.Render(model, changes, out);
    heldBack = model.InsideItem() ? model.UnfinishedItem() : std::string();
    // The same bytes next time change nothing: these left the screen as they
    // found it (nothing to send, no scroll, no erase), or they leave the same
    // screen however often they come. Either way with nothing unfinished and
    // no character for a zero-width one to join.
    const bool changedNothing = comparable && out.size() == sentBefore && changes.Scrolls == 0 && !changes.Erased;
    if ((changedNothing || model.LastWriteRepeatable()) && !model.InsideItem() && !model.AfterGlyph()) {
        unchangingBytes.assign(bytes, count);
    }
}

} // namespace ConsoleTools
} // namespace Torvane
