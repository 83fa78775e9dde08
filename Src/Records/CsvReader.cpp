// The CSV reader's state machine: records found a byte at a time, fields split on demand.

#include "Torvane/CsvReader.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

constexpr char Quote = '"';
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

} // namespace

void CCsvReader::endRecord(std::int64_t end, Kestrum::CArray<CCsvRecordSpan>& records)
{
    if (!recordEmpty && end > recordStart) {  // a line of only a CR is empty too
        CCsvRecordSpan span;
        span.Start = recordStart;
        span.End = end;
        span.Line = recordLine;
        records.Add(span);
    }
    state = AtFieldStart;
    recordEmpty = true;
}

// State, offset and line carry over between calls, so a quoted field, a doubled quote or a CR LF
// pair may be cut at any byte, and span offsets run on across buffers instead of restarting with
// each.
void CCsvReader::Feed(const char* bytes, std::size_t count, Kestrum::CArray<CCsvRecordSpan>& records)
{
    for (std::size_t i = 0; i < count; ++i, ++offset) {
        const char byte = bytes[i];
        const bool wasAfterReturn = afterReturn;
        afterReturn = false;
        if (recordEmpty && state == AtFieldStart && byte != LineFeed && !(byte == CarriageReturn)) {
            recordStart = offset;
            recordLine = line;
        }
        switch (state) {
        case InQuotes:
            if (byte == Quote) {
                state = QuoteInQuotes;
            }
            break;
        case QuoteInQuotes:
            if (byte == Quote) {
                state = InQuotes;  // a doubled quote: one quote of the field
                break;
            }
            // The same byte then falls through as field text, so a separator or LF right after the
            // closing quote still ends the field or the record.
            state = InField;  // the closing quote; what follows it up to a separator stays
            [[fallthrough]];
        case AtFieldStart:
        case InField:
            if (byte == LineFeed) {
                // For a,b CR LF the LF is at offset 4 and the span ends at 3, leaving out the CR;
                // a CR not followed by LF stays in the record.
                endRecord(wasAfterReturn ? offset - 1 : offset, records);
            } else if (byte == CarriageReturn) {
                afterReturn = true;
                // The check above the switch takes no start for a CR that opens a line, so it is
                // taken here; if an LF comes next, end equals this start and endRecord adds
                // nothing.
                if (recordEmpty) {
                    recordStart = offset;
                    recordLine = line;
                }
                recordEmpty = false;
                state = InField;
            } else if (byte == separator) {
                // A line of separators alone is still a record, of empty fields.
                recordEmpty = false;
                state = AtFieldStart;
            } else if (byte == Quote && state == AtFieldStart) {
                recordEmpty = false;
                quoteLine = line;
                state = InQuotes;
            } else {
                recordEmpty = false;
                state = InField;
            }
            break;
        }
        if (byte == LineFeed) {
            ++line;
        }
    }
}

bool CCsvReader::Finish(Kestrum::CArray<CCsvRecordSpan>& records)
{
    if (state == InQuotes) {
        return false;
    }
    // The last record may lack a line feed. A quote as the very last byte leaves QuoteInQuotes,
    // which counts as closed.
    endRecord(afterReturn ? offset - 1 : offset, records);
    afterReturn = false;
    return true;
}

Kestrum::CArray<Kestrum::CString> SplitCsvRecord(const char* bytes, std::size_t count, char separator)
{
    Kestrum::CArray<Kestrum::CString> fields;
    Kestrum::CArray<char> field;
    bool quoted = false;   // inside quotes
    bool atStart = true;
    for (std::size_t i = 0; i < count; ++i) {
        const char byte = bytes[i];
        if (quoted) {
            // The whole record is at hand, so unlike Feed this can look one byte ahead: "a""b"
            // yields a"b.
            if (byte == Quote && i + 1 < count && bytes[i + 1] == Quote) {
                field.Add(Quote);
                ++i;
            } else if (byte == Quote) {
                quoted = false;
            } else {
                field.Add(byte);
            }
            continue;
        }
        if (byte == separator) {
            fields.Add(Kestrum::CString(field.Ptr(), field.Size()));
            field.DeleteAll();
            atStart = true;
            continue;
        }
        if (byte == Quote && atStart) {
            quoted = true;
        } else {
            field.Add(byte);
        }
        atStart = false;
    }
    // No separator follows the last field: "x," without its quotes gives x and an empty field, and
    // an empty record gives one empty field.
    fields.Add(Kestrum::CString(field.Ptr(), field.Size()));
    return fields;
}

} // namespace ConsoleTools
} // namespace Torvane
