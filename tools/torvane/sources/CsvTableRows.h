// The rows of `torvane table`: CSV read from a descriptor a chunk at a time,
// as the table needs rows (Torvane/CsvReader.h), kept as bytes with each
// record's place, and split into inert cells only when shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/CsvReader.h"
#include "Torvane/TaskDialogs.h"

namespace Torvane {
namespace Command {

class CCsvTableRows : public ConsoleTools::CTableRows {
public:
    // Reads `descriptor` (not owned) with `separator`; with `skipHeader` the
    // first record is the header (Header()), not a row.
    CCsvTableRows(int descriptor, char separator, bool skipHeader);

    // Reads on until `count` rows are there, the input ended, or it has
    // waited 100 ms for a slow producer.
    int Reach(int count) override;
    bool Complete() const override { return ended; }
    bool Stalled() const override { return stalled; }
    int InputDescriptor() const override { return ended ? -1 : descriptor; }
    bool Failed() const override { return !problem.empty(); }
    Kestrum::CArray<Kestrum::CUnicodeString> Cells(int index) override;

    // The first record's cells when it is the header; reads as far as it takes.
    Kestrum::CArray<Kestrum::CUnicodeString> Header();
    // Row `index` as read: its bytes without the line end.
    std::string RowAsRead(int index) const;
    // Why reading failed ("line 7: a quoted field is not closed", or the read error); empty when it did not.
    const std::string& Problem() const { return problem; }
    int ReadError() const { return readError; }

private:
    bool readChunk();
    bool readableWithin(std::chrono::steady_clock::time_point deadline) const;
    Kestrum::CArray<Kestrum::CUnicodeString> cellsOf(const ConsoleTools::CCsvRecordSpan& span) const;
    int firstRow() const { return skipHeader ? 1 : 0; }

    int descriptor;
    char separator;
    bool skipHeader;
    std::string bytes;  // everything read so far
    ConsoleTools::CCsvReader reader;
    Kestrum::CArray<ConsoleTools::CCsvRecordSpan> records;
    bool ended = false;
    bool stalled = false;
    std::string problem;
    int readError = 0;
};

} // namespace Command
} // namespace Torvane
