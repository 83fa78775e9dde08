// Splitting a gauge's input into lines, byte by byte, without any I/O.
#pragma once

#include <cstddef>

#include "Kestrum/String.h"
#include "Torvane/ProgressGauge.h"

namespace Torvane {
namespace ConsoleTools {

// Collects the bytes of one input line at a time. A line longer than
// GaugeLineLimit keeps its first bytes up to the last whole UTF-8 character
// that fits; the rest of it is dropped.
class CGaugeLineSplitter {
public:
    // Takes `count` bytes up to and with the first line feed among them, and
    // returns how many it took; `ended` says whether they ended a line, which
    // `line` then holds. A line that lies whole in the bytes is read where it
    // is, without a copy.
    std::size_t Feed(const char* bytes, std::size_t count, CGaugeLine& line, bool& ended);
    // Takes one byte; true when it ended a line, which `line` then holds.
    bool Feed(unsigned char byte, CGaugeLine& line);
    // The input ended: true when a last line without a line feed was
    // pending, which `line` then holds.
    bool Finish(CGaugeLine& line);

private:
    CGaugeLine takeLine();
    // Keeps bytes of the line in progress, as far as the limit allows.
    void keep(const char* data, std::size_t count);

    Kestrum::CString bytes;
    bool overLimit = false;
};

// The longest prefix of `bytes` (`count` of them) that ends between two
// UTF-8 characters and holds at most `limit` bytes.
std::size_t utf8PrefixWithin(const char* bytes, std::size_t count, std::size_t limit);

} // namespace ConsoleTools
} // namespace Torvane
