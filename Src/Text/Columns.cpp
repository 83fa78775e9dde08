// How the menu's lines and the viewer's rows are fitted to a width in columns.

#include "Columns.h"

#include "TextIo.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

constexpr int EllipsisLength = 3;
// The narrowest width whose cut keeps characters before the ellipsis.
constexpr int NarrowestCutWithText = EllipsisLength + 1;

int ellipsisLengthFor(int width)
{
    return width < 0 ? 0 : width < EllipsisLength ? width : EllipsisLength;
}

} // namespace

CColumnFit fitToColumns(const wchar_t* chars, int length, int width, bool dropCarriageReturns) noexcept
{
    // Below the narrowest cut nothing is kept before the ellipsis, not even a
    // zero-width character: hence a limit below 0.
    const std::int64_t keptLimit = width >= NarrowestCutWithText ? width - EllipsisLength : -1;
    auto columnsAt = [&](int i) { return dropCarriageReturns && chars[i] == CarriageReturn ? 0 : columnsOf(chars[i]); };
    // First the part that a cut would keep, then whether the rest still fits.
    std::int64_t columns = 0;
    int i = 0;
    for (; i < length; ++i) {
        const int characterColumns = columnsAt(i);
        if (columns + characterColumns > keptLimit) {
            break;
        }
        columns += characterColumns;
    }
    CColumnFit fit;
    fit.KeptEnd = i;
    fit.KeptColumns = static_cast<int>(columns);
    for (; i < length && columns <= width; ++i) {
        columns += columnsAt(i);
    }
    // Below a width of 0 even an empty line is wider than the width.
    if (columns > width) {
        fit.Cut = true;
        fit.EllipsisLength = ellipsisLengthFor(width);
    } else {
        fit.KeptEnd = length;
        fit.KeptColumns = static_cast<int>(columns);
    }
    const int shown = fit.KeptColumns + fit.EllipsisLength;
    fit.FillColumns = width > shown ? width - shown : 0;
    return fit;
}

} // namespace ConsoleTools
} // namespace Torvane
