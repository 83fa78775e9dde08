// The CSV reader: where records end, and the fields of each.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Torvane/CsvReader.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// Feeds CSV bytes to a CCsvReader in pieces and checks the records it finds. The reader only
// reports spans, offsets counted from the first byte fed, and the line each record starts on;
// SplitCsvRecord then cuts the fields out of the original bytes. Feed appends to the caller's
// array of spans, and Finish has to follow the last piece, since it closes a record without a
// final line end and tells whether a quote was left open.
struct CCsvCase {
    const char* Name;
    std::string Bytes;
    char Separator;
    std::vector<std::vector<std::string>> Records;  // each record's fields
    std::vector<long long> Lines;                   // the line each starts on
};

void PrintTo(const CCsvCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The spans hold offsets and no text, so `bytes` must be the whole input that was fed, not its
// last chunk. End is exclusive: the length is End minus Start.
std::vector<std::vector<std::string>> fieldsOf(const std::string& bytes, const Kestrum::CArray<CCsvRecordSpan>& spans,
    char separator)
{
    std::vector<std::vector<std::string>> records;
    for (int i = 0; i < spans.Size(); ++i) {
        const Kestrum::CArray<Kestrum::CString> fields = SplitCsvRecord(
            bytes.data() + spans[i].Start, static_cast<std::size_t>(spans[i].End - spans[i].Start), separator);
        std::vector<std::string> record;
        for (int f = 0; f < fields.Size(); ++f) {
            record.emplace_back(fields[f].Ptr(), static_cast<std::size_t>(fields[f].Length()));
        }
        records.push_back(record);
    }
    return records;
}

class CsvReaderCases : public ::testing::TestWithParam<CCsvCase> {};

TEST_P(CsvReaderCases, FindTheRecordsAndTheirFieldsWhateverTheChunks)
{
    const CCsvCase& example = GetParam();
    // The first size feeds everything at once. Chunks of 1 part every pair of bytes that belongs
    // together, such as a CR and its LF or a doubled quote, so the reader has to carry its state
    // from one Feed to the next.
    for (const std::size_t chunk : {example.Bytes.size() + 1, std::size_t{1}, std::size_t{3}}) {
        CCsvReader reader(example.Separator);
        Kestrum::CArray<CCsvRecordSpan> spans;
        for (std::size_t at = 0; at < example.Bytes.size(); at += chunk) {
            reader.Feed(example.Bytes.data() + at, std::min(chunk, example.Bytes.size() - at), spans);
        }
        ASSERT_TRUE(reader.Finish(spans));
        EXPECT_EQ(fieldsOf(example.Bytes, spans, example.Separator), example.Records) << "chunks of " << chunk;
        std::vector<long long> lines;
        for (int i = 0; i < spans.Size(); ++i) {
            lines.push_back(spans[i].Line);
        }
        EXPECT_EQ(lines, example.Lines) << "chunks of " << chunk;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvReaderCases,
    ::testing::Values(CCsvCase{"Plain", "a,b\nc,d\n", ',', {{"a", "b"}, {"c", "d"}}, {1, 2}},
        CCsvCase{"NoFinalLineEnd", "a,b\nc", ',', {{"a", "b"}, {"c"}}, {1, 2}},
        CCsvCase{"CrLf", "a,b\r\nc\r\n", ',', {{"a", "b"}, {"c"}}, {1, 2}},
        CCsvCase{"QuotedSeparatorAndLineFeed", "\"a,b\",\"x\ny\"\nz\n", ',', {{"a,b", "x\ny"}, {"z"}}, {1, 3}},
        CCsvCase{"DoubledQuote", "\"say \"\"hi\"\"\",2\n", ',', {{"say \"hi\"", "2"}}, {1}},
        CCsvCase{"EmptyFields", ",,\n\"\"\n", ',', {{"", "", ""}, {""}}, {1, 2}},
        CCsvCase{"EmptyLinesAreNoRecords", "a\n\n\r\nb\n", ',', {{"a"}, {"b"}}, {1, 4}},
        CCsvCase{"QuoteInsideAnUnquotedFieldKept", "a\"b,c\n", ',', {{"a\"b", "c"}}, {1}},
        CCsvCase{"TextAfterAClosingQuoteKept", "\"a\"b,c\n", ',', {{"ab", "c"}}, {1}},
        CCsvCase{"RowsOfDifferentLengths", "a\nb,c,d\n", ',', {{"a"}, {"b", "c", "d"}}, {1, 2}},
        CCsvCase{"Tabs", "a\tb,c\n", '\t', {{"a", "b,c"}}, {1}},
        CCsvCase{"CarriageReturnInsideAField", "a\rb\n", ',', {{"a\rb"}}, {1}}),
    [](const ::testing::TestParamInfo<CCsvCase>& info) { return std::string(info.param.Name); });

TEST(CsvReader, AQuoteOpenAtTheEndIsAnErrorThatNamesItsLine)
{
    const std::string bytes = "a,b\nc,\"d\ne\nf\n";
    CCsvReader reader;
    Kestrum::CArray<CCsvRecordSpan> spans;
    reader.Feed(bytes.data(), bytes.size(), spans);
    EXPECT_FALSE(reader.Finish(spans));
    EXPECT_EQ(reader.UnclosedQuoteLine(), 2);
    EXPECT_EQ(spans.Size(), 1) << "the records before it stay";
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
