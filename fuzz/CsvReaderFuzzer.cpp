// The CSV reader, for any bytes cut into any chunks and any separator:
//   - the records (their places and lines) are the same however the bytes
//     are cut, and whether Finish succeeds too;
//   - records lie in order inside the bytes, none empty, their lines rising;
//   - splitting a record and writing its fields back quoted gives bytes that
//     read as one record with the same fields.
// Input: separator byte, then chunks, each a length byte and that many bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "Torvane/CsvReader.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

std::vector<std::string> fieldsOf(const char* bytes, std::size_t count, char separator)
{
    const Kestrum::CArray<Kestrum::CString> fields = SplitCsvRecord(bytes, count, separator);
    std::vector<std::string> all;
    for (int i = 0; i < fields.Size(); ++i) {
        all.emplace_back(fields[i].Ptr(), static_cast<std::size_t>(fields[i].Length()));
    }
    return all;
}

std::string quoted(const std::vector<std::string>& fields, char separator)
{
    std::string record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        record += i == 0 ? "\"" : std::string(1, separator) + "\"";
        for (const char byte : fields[i]) {
            record += byte == '"' ? "\"\"" : std::string(1, byte);
        }
        record += "\"";
    }
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const char separators[] = {',', '\t', ';', '|'};
    const char separator = separators[data[0] % 4];
    CCsvReader chunked(separator);
    Kestrum::CArray<CCsvRecordSpan> chunkedSpans;
    std::string whole;
    for (std::size_t at = 1; at < size;) {
        const std::size_t length = data[at] % 16;
        ++at;
        const std::size_t taken = length < size - at ? length : size - at;
        chunked.Feed(reinterpret_cast<const char*>(data) + at, taken, chunkedSpans);
        whole.append(reinterpret_cast<const char*>(data) + at, taken);
        at += taken;
    }
    CCsvReader atOnce(separator);
    Kestrum::CArray<CCsvRecordSpan> spans;
    atOnce.Feed(whole.data(), whole.size(), spans);
    const std::string context = "\n  separator " + printable(std::string(1, separator)) + ", bytes " + printable(whole);
    const bool finished = atOnce.Finish(spans);
    FUZZ_CHECK(chunked.Finish(chunkedSpans) == finished, "Finish differs with the chunks" + context);
    FUZZ_CHECK(spans.Size() == chunkedSpans.Size(), "the chunks changed the record count" + context);
    std::int64_t previousEnd = 0;
    std::int64_t previousLine = 0;
    for (int i = 0; i < spans.Size(); ++i) {
        const CCsvRecordSpan& span = spans[i];
        FUZZ_CHECK(span.Start == chunkedSpans[i].Start && span.End == chunkedSpans[i].End
                && span.Line == chunkedSpans[i].Line,
            "the chunks changed record " + std::to_string(i) + context);
        FUZZ_CHECK(span.Start >= previousEnd && span.End > span.Start
                && span.End <= static_cast<std::int64_t>(whole.size()),
            "record " + std::to_string(i) + " out of place" + context);
        FUZZ_CHECK(span.Line > previousLine, "lines do not rise" + context);
        previousEnd = span.End;
        previousLine = span.Line;
        const std::vector<std::string> fields =
            fieldsOf(whole.data() + span.Start, static_cast<std::size_t>(span.End - span.Start), separator);
        const std::string again = quoted(fields, separator);
        CCsvReader rereader(separator);
        Kestrum::CArray<CCsvRecordSpan> reread;
        rereader.Feed(again.data(), again.size(), reread);
        FUZZ_CHECK(rereader.Finish(reread) && reread.Size() == 1, "the quoted record does not read as one" + context);
        FUZZ_CHECK(fieldsOf(again.data() + reread[0].Start,
                       static_cast<std::size_t>(reread[0].End - reread[0].Start), separator)
                == fields,
            "the quoted record reads other fields" + context);
    }
    return 0;
}
