// Where the scrolled-text viewer takes its lines from. The viewer asks only for
// the line count and for the lines of the page it draws, so a source may keep
// its lines in memory or produce each one when it is asked for.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace ConsoleTools {

class CLineSource {
public:
    virtual ~CLineSource();

    // The number of lines; it does not change while the viewer runs.
    virtual int LineCount() const = 0;
    // The line at `index`, 0 <= index < LineCount(), without its line feed.
    virtual Kestrum::CUnicodeString Line(int index) const = 0;
};

// The lines of an array, which must outlive the source.
class CArrayLineSource : public CLineSource {
public:
    explicit CArrayLineSource(const Kestrum::CArray<Kestrum::CUnicodeString>& source) noexcept : lines(source) {}

    int LineCount() const override { return lines.Size(); }
    Kestrum::CUnicodeString Line(int index) const override { return lines[index]; }

private:
    const Kestrum::CArray<Kestrum::CUnicodeString>& lines;
};

} // namespace ConsoleTools
} // namespace Torvane
