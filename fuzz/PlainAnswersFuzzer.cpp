// The lines a plain terminal's dialogs read as numbers: for any bytes, a
// list's numbers, a time's fields and a date are either refused or lie
// within what was asked, and what is taken reads back the same once written
// out again.
//
// Input: the first byte sets how many entries the list has (1 to 256); the
// rest is the line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/PlainDialogs.h"
#include "FuzzCheck.h"

namespace {

using namespace Torvane::Command;
using Torvane::ConsoleTools::CCalendarDate;
using Torvane::ConsoleTools::CNumberField;
using Kestrum::CArray;

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void checkListNumbers(const std::string& line, int count)
{
    CArray<int> numbers;
    if (!ParsePlainNumbers(line, count, numbers)) {
        return;
    }
    for (int i = 0; i < numbers.Size(); ++i) {
        FUZZ_CHECK(numbers[i] >= 1 && numbers[i] <= count, "a number outside the list: " + TorvaneFuzz::printable(line));
    }
}

void checkTime(const std::string& line)
{
    CArray<CNumberField> fields;
    const int greatest[] = {23, 59, 59};
    for (const int most : greatest) {
        CNumberField field;
        field.Maximum = most;
        fields.Add(field);
    }
    CArray<int> values;
    if (!ParsePlainFields(line, ':', fields, values)) {
        return;
    }
    FUZZ_CHECK(values.Size() == 3, "a time of other than three fields: " + TorvaneFuzz::printable(line));
    std::string again;
    for (int i = 0; i < 3; ++i) {
        FUZZ_CHECK(values[i] >= 0 && values[i] <= greatest[i], "a field out of its range: " + TorvaneFuzz::printable(line));
        again += (i > 0 ? ":" : "") + twoDigits(values[i]);
    }
    CArray<int> reread;
    FUZZ_CHECK(ParsePlainFields(again, ':', fields, reread) && reread.Size() == 3 && reread[0] == values[0]
            && reread[1] == values[1] && reread[2] == values[2],
        "a time written out reads back otherwise: " + again);
}

void checkDate(const std::string& line)
{
    CCalendarDate date;
    if (!ParsePlainDate(line, date)) {
        return;
    }
    FUZZ_CHECK(date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= 31 && date.Year >= 1
            && date.Year <= 9999,
        "a date out of the calendar: " + TorvaneFuzz::printable(line));
    const std::string again = twoDigits(date.Day) + "/" + twoDigits(date.Month) + "/" + std::to_string(date.Year);
    CCalendarDate reread;
    FUZZ_CHECK(ParsePlainDate(again, reread) && reread.Day == date.Day && reread.Month == date.Month
            && reread.Year == date.Year,
        "a date written out reads back otherwise: " + again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const int count = data[0] + 1;
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    checkListNumbers(line, count);
    checkTime(line);
    checkDate(line);
    return 0;
}
