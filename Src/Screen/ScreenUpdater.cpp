#include "ScreenUpdater.h"

namespace Torvane {
namespace ConsoleTools {

CScreenUpdater::CScreenUpdater(int columns, int rows) : model(columns, rows), renderer(columns, rows) {}

void CScreenUpdater::TerminalChanged(int columns, int rows)
{
    model.Forget(columns, rows);
    renderer.Forget(columns, rows);
}

void CScreenUpdater::Update(const char* bytes, std::size_t count, std::string& out)
{
    model.Apply(bytes, count);
    const bool mustPassThrough = model.TakeMustPassThrough();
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
    renderer.Render(model, changes, out);
    heldBack = model.InsideItem() ? model.UnfinishedItem() : std::string();
}

} // namespace ConsoleTools
} // namespace Torvane
