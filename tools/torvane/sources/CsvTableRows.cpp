/*
 * Reads CSV from a descriptor in chunks, keeping the raw bytes and a list of spans that mark where
 * each record lies in them. Reach and Header pull in chunks through readChunk, which feeds the
 * reader that adds the spans. Cells are split and decoded from the bytes at each request, while
 * RowAsRead copies the bytes untouched. Callers must ask only for rows that Reach has already
 * counted, because Cells and RowAsRead neither read further nor check the index.
 */
#include "sources/CsvTableRows.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

#include <cerrno>
#include <cstring>

#include "Kestrum/String.h"
#include "sources/SafeText.h"
#include "Torvane/InertText.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {
namespace {

constexpr std::size_t ChunkBytes = 1 << 18;
// The longest a call waits for a slow producer before the table shows what came.
constexpr auto LongestWait = std::chrono::milliseconds(100);

// A cell shows on one row: its line ends as the controls they are.
Kestrum::CUnicodeString oneRow(const Kestrum::CUnicodeString& text)
{
    if (text.Find(L'\n') < 0 && text.Find(L'\r') < 0) {
        return text;
    }
    return ConsoleTools::InCaretNotation(text);
}

} // namespace

CCsvTableRows::CCsvTableRows(int source, char fieldSeparator, bool header)
    : descriptor(source), separator(fieldSeparator), skipHeader(header), reader(fieldSeparator)
{
}

// Returns true only when bytes arrived, which need not complete a record: a long one may take
// several chunks.
bool CCsvTableRows::readChunk()
{
    if (ended) {
        return false;
    }
    const std::size_t before = bytes.size();
    // Grown by a full chunk for read() to fill, then cut back to what came, so the buffer's size
    // stays the count of bytes read. Spans are offsets, so they survive the buffer moving.
    bytes.resize(before + ChunkBytes);
    ssize_t got = 0;
    do {
        got = read(descriptor, &bytes[before], ChunkBytes);
    } while (got < 0 && errno == EINTR);
    bytes.resize(before + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got > 0) {
        reader.Feed(bytes.data() + before, static_cast<std::size_t>(got), records);
        return true;
    }
    // Set at the end of input and on an error alike, so no later call reads again. Finish runs
    // only at a true end.
    ended = true;
    if (got < 0) {
        readError = errno;
        problem = Filled(_("cannot read the table: {1}"), {std::strerror(errno)});
    } else if (!reader.Finish(records)) {
        problem = Filled(_("line {1}: a quoted field is not closed"), {std::to_string(reader.UnclosedQuoteLine())});
    }
    return false;
}

bool CCsvTableRows::readableWithin(std::chrono::steady_clock::time_point deadline) const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{descriptor, POLLIN, 0};
    int found = 0;
    do {
        // Once the deadline has passed the timeout is 0: input that is already there still counts
        // as readable, and only an empty pipe gives false.
        found = poll(&ready, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    } while (found < 0 && errno == EINTR);
    return found != 0;  // an error too: the read says what it is
}

// Returns the data rows known so far, which may be more or fewer than `count`; fewer means the
// input ended or stalled.
int CCsvTableRows::Reach(int count)
{
    const long long wanted = static_cast<long long>(count) + firstRow();
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    stalled = false;
    while (records.Size() < wanted && !ended) {
        if (!readableWithin(deadline)) {
            stalled = true;  // the rest shows at a later call
            break;
        }
        readChunk();
    }
    // The header is not a data row: with firstRow() at 1, no records would give -1, hence the
    // floor of 0.
    const int rows = records.Size() - firstRow();
    return rows > 0 ? rows : 0;
}

Kestrum::CArray<Kestrum::CUnicodeString> CCsvTableRows::cellsOf(const ConsoleTools::CCsvRecordSpan& span) const
{
    const Kestrum::CArray<Kestrum::CString> fields = ConsoleTools::SplitCsvRecord(
        bytes.data() + span.Start, static_cast<std::size_t>(span.End - span.Start), separator);
    Kestrum::CArray<Kestrum::CUnicodeString> cells;
    for (int i = 0; i < fields.Size(); ++i) {
        cells.Add(oneRow(DecodeSafeText(fields[i].Ptr(), fields[i].Length())));
    }
    return cells;
}

Kestrum::CArray<Kestrum::CUnicodeString> CCsvTableRows::Cells(int index)
{
    return cellsOf(records[index + firstRow()]);
}

// Unlike Reach, this has no deadline and blocks until a first record is complete or the input
// ends; an empty input gives no cells.
Kestrum::CArray<Kestrum::CUnicodeString> CCsvTableRows::Header()
{
    while (records.IsEmpty() && readChunk()) {  // the header is worth the wait
    }
    return records.IsEmpty() ? Kestrum::CArray<Kestrum::CUnicodeString>() : cellsOf(records[0]);
}

std::string CCsvTableRows::RowAsRead(int index) const
{
    const ConsoleTools::CCsvRecordSpan& span = records[index + firstRow()];
    return bytes.substr(static_cast<std::size_t>(span.Start), static_cast<std::size_t>(span.End - span.Start));
}

} // namespace Command
} // namespace Torvane
