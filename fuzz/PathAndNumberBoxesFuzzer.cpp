// The path box, the edit box and the range box under any key stream: each
// ends (the keys end in the end of input), the range's value stays in its
// range and is written as a number, the edit box gives its text back
// unchanged, controls and all, when Tab and Enter come first, and the path
// box walks a directory tree of its own whatever is typed.

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/String.h"
#include "StdinFromBytes.h"
#include "StdoutCapture.h"
#include "Torvane/Boxes.h"

namespace {

using namespace TorvaneFuzz;
using namespace Torvane::ConsoleTools;

void ignoreReport(const wchar_t*, int) {}

// A small tree made once: directories to walk into, files beside them.
const std::string& treeDirectory()
{
    static const std::string tree = [] {
        char pattern[] = "/tmp/torvane-fuzz-paths-XXXXXX";
        FUZZ_CHECK(mkdtemp(pattern) != nullptr, "cannot make the tree");
        const std::string root = pattern;
        for (const char* name : {"/alpha", "/alpha/inner", "/beta", "/beta2", "/odd\x1b[2J"}) {
            FUZZ_CHECK(mkdir((root + name).c_str(), 0700) == 0, "cannot make a directory of the tree");
        }
        for (const char* name : {"/a.txt", "/notes", "/alpha/deep.txt"}) {
            FILE* file = std::fopen((root + name).c_str(), "w");
            FUZZ_CHECK(file != nullptr, "cannot make a file of the tree");
            std::fclose(file);
        }
        // Kept past the statics' destruction, for the removal at the exit.
        static const std::string* const removal = new std::string("rm -rf '" + root + "'");
        std::atexit([] { FUZZ_CHECK(std::system(removal->c_str()) == 0, "cannot remove the tree"); });
        return root + "/";
    }();
    return tree;
}

// Characters for an edit box's text: controls, a tab, a carriage return and
// a kept byte among them.
const wchar_t TextCharacters[] = {L'a', L'\t', L'\n', L'\r', L'\x01', L'\x1b', L'\x7f', L'\x9b', L'\xdcff', L'\u00e9',
    L'\u9577', L' '};

CUnicodeString textFrom(CByteReader& bytes)
{
    std::wstring text;
    for (int length = bytes.Next() % 24; length > 0; --length) {
        text += TextCharacters[bytes.Next() % (sizeof(TextCharacters) / sizeof(TextCharacters[0]))];
    }
    return CUnicodeString(text.c_str());
}

CBoxOptions boxOptions(CByteReader& bytes)
{
    CBoxOptions options;
    const unsigned char flags = bytes.Next();
    options.Buttons.Shown[BB_Extra] = (flags & 1) != 0;
    options.Buttons.Shown[BB_Help] = (flags & 2) != 0;
    options.ButtonHotkeys = (flags & 4) != 0;
    options.SpaceActivates = (flags & 8) != 0;
    options.FocusButtonFirst = (flags & 16) != 0;
    options.Placement.Rows = bytes.Int(-1, 30);
    options.Placement.Columns = bytes.Int(-1, 90);
    options.EscapeDelayMilliseconds = 0;
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Kestrum::TInternalErrorHandler previous = Kestrum::SetInternalErrorHandler(ignoreReport);
    CByteReader bytes(data, size);
    const unsigned char which = bytes.Next() % 3;
    const CBoxOptions options = boxOptions(bytes);
    if (which == 0) {
        CNumberField field;
        field.Minimum = bytes.Int(-2000, 2000);
        field.Maximum = field.Minimum + bytes.Int(0, 3000);
        field.Value = bytes.Int(-6000, 6000);
        std::string keys = bytes.Rest().substr(0, 64);
        CArray<CNumberField> fields;
        fields.Add(field);
        CBoxResult result;
        captureStdout([&] {
            CStdinFromBytes input(keys);
            result = ShowNumberBox(CUnicodeString(L"Level"), fields, NL_Range, options);
        });
        FUZZ_CHECK(result.Keys.Size() == 1, "the range box gives one value");
        const long value = std::wcstol(result.Keys[0].Ptr(), nullptr, 10);
        FUZZ_CHECK(value >= field.Minimum && value <= field.Maximum, "the range box's value left its range");
    } else if (which == 1) {
        const CUnicodeString text = textFrom(bytes);
        std::string keys = bytes.Rest().substr(0, 64);
        CBoxResult result;
        captureStdout([&] {
            CStdinFromBytes input(keys);
            result = ShowEditBox(text, options);
        });
        if (keys.compare(0, 2, "\t\r") == 0 && !options.FocusButtonFirst && options.Buttons.Shown[BB_Ok]) {
            FUZZ_CHECK(result.Text == text, "the edit box changed a text that was not edited");
        }
    } else {
        const CUnicodeString names[] = {CUnicodeString(), CUnicodeString(L"al"), CUnicodeString(L"alpha/"),
            CUnicodeString(L"nowhere/x"), CUnicodeString(L"b")};
        const CUnicodeString start =
            Kestrum::CString(treeDirectory().data(), static_cast<int>(treeDirectory().size()))
                .CreateUnicodeString(Kestrum::CP_UTF8)
            + names[bytes.Next() % 5];
        const TPathChoice choice = bytes.Next() % 2 == 0 ? PC_File : PC_Directory;
        const int rows = bytes.Int(0, 12);
        std::string keys = bytes.Rest().substr(0, 64);
        CBoxResult result;
        captureStdout([&] {
            CStdinFromBytes input(keys);
            result = ShowPathBox(start, choice, rows, options);
        });
        FUZZ_CHECK(result.End != BE_Failed, "the path box failed");
    }
    Kestrum::SetInternalErrorHandler(previous);
    return 0;
}
