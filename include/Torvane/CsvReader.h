/// \file
/// Reading CSV (RFC 4180) a chunk at a time: where each record lies in the
/// bytes, and a record's fields, so that a table of any length needs only
/// the records' places in memory and splits the ones it shows.
///
/// The rules: fields are separated by the separator, records by a line feed
/// (CR LF too: the CR is not part of the record). A field that starts with a
/// double quote is quoted: it runs to the next quote that is not doubled, and
/// holds separators, line feeds and doubled quotes (each one quote). A quote
/// inside an unquoted field, and text between a closing quote and the next
/// separator, are kept as they are: lenient, as most readers are. Empty lines
/// are no records. A quoted field still open at the end of the input is the
/// one error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Kestrum/Array.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace ConsoleTools {

/// Where one record lies in the bytes fed to a CCsvReader.
struct CCsvRecordSpan {
    std::int64_t Start = 0;  ///< its first byte, counted from the first byte fed
    std::int64_t End = 0;    ///< the byte after its last, its line end not included
    std::int64_t Line = 1;   ///< the line (from 1) on which it starts
};

/// Finds the records in bytes fed a chunk at a time; the same records
/// whatever the chunks.
class CCsvReader {
public:
    /// `separator`: a comma for CSV, a tab for TSV, any byte but the quote, CR and LF.
    explicit CCsvReader(char separator = ',') noexcept : separator(separator) {}

    /// Takes the next `count` bytes; every record they complete is added to `records`.
    void Feed(const char* bytes, std::size_t count, Kestrum::CArray<CCsvRecordSpan>& records);

    /// The input ended: a last record without a line end is added. False
    /// when a quoted field is still open (UnclosedQuoteLine says where it
    /// began); the bytes from its record on are then no record.
    bool Finish(Kestrum::CArray<CCsvRecordSpan>& records);

    /// The line on which the quoted field that Finish found open began.
    std::int64_t UnclosedQuoteLine() const noexcept { return quoteLine; }

private:
    enum TState { AtFieldStart, InField, InQuotes, QuoteInQuotes };

    void endRecord(std::int64_t end, Kestrum::CArray<CCsvRecordSpan>& records);

    char separator;
    TState state = AtFieldStart;
    std::int64_t offset = 0;       // bytes fed so far
    std::int64_t recordStart = 0;
    std::int64_t recordLine = 1;
    std::int64_t line = 1;         // the line of the next byte
    std::int64_t quoteLine = 0;
    bool recordEmpty = true;       // nothing but the line end so far
    bool afterReturn = false;      // the last byte was a CR outside quotes
};

/// The fields of one record (`count` bytes without its line end), as
/// CCsvReader's rules read them: quotes taken off, doubled quotes made one.
Kestrum::CArray<Kestrum::CString> SplitCsvRecord(const char* bytes, std::size_t count, char separator);

} // namespace ConsoleTools
} // namespace Torvane
