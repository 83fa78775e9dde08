// What a key costs on the line with the screen model, against the full
// frames: the menu and the text of the peer comparison on an 80 x 24 console
// (100,000 entries "Item N of the menu"; lines of up to 59 characters), with
// its keys. The figures are printed; the checks hold them well below the frames.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "FlushedOutput.h"
#include "ScreenUpdater.h"
#include "Torvane/ConsoleTools.h"

namespace {

using namespace Torvane::ConsoleTools;

constexpr int Columns = 80;
constexpr int Rows = 24;
const std::string Down = "\x1b[B";
const std::string PageDown = "\x1b[6~";

struct CBytes {
    std::size_t Frames = 0;  // what the toolkit wrote
    std::size_t Model = 0;   // what the screen updater sent
};

// Runs `dialog` with `keys` typed and calls `count` for every flush after the
// first frame with the index of the key byte read before it was drawn.
void measure(const std::string& keys, const std::function<void()>& dialog,
    const std::function<void(std::size_t keyByte, const std::string& written, const std::string& sent)>& count)
{
    TorvaneTest::CSizedConsole console(Columns, Rows);
    CScreenUpdater updater(Columns, Rows);
    std::size_t flushes = 0;
    TorvaneTest::CFlushRecorder recorder(256 * 1024, [&](const std::string& written) {
        std::string sent;
        updater.Update(written.data(), written.size(), sent);
        if (flushes > 0) {
            count(flushes - 1, written, sent);
        }
        ++flushes;
    });
    TorvaneTest::WithStdin(keys, dialog);
}

std::wstring textLine(int index)
{
    static const std::vector<std::wstring> words = {L"the", L"quick", L"brown", L"fox", L"jumps", L"over", L"a",
        L"lazy", L"dog", L"while", L"seven", L"wizards", L"box"};
    std::wstring line = L"Line " + std::to_wstring(index) + L":";
    for (std::size_t i = 0; i < words.size(); ++i) {
        line += L" " + words[(i + static_cast<std::size_t>(index % 5)) % words.size()];
    }
    return line.substr(0, 59);
}

void report(const char* what, const CBytes& bytes, int keys)
{
    std::printf("%-28s full frames %6zu bytes a key, through the screen model %5zu\n", what, bytes.Frames / keys,
        bytes.Model / keys);
    testing::Test::RecordProperty(std::string(what) + " full", static_cast<int>(bytes.Frames / keys));
    testing::Test::RecordProperty(std::string(what) + " model", static_cast<int>(bytes.Model / keys));
}

TEST(ScreenModelBytesTest, AMenuKeySendsAFractionOfItsFrames)
{
    CArray<CMenuItem> entries;
    for (int i = 1; i <= 100000; ++i) {
        entries.Add(CMenuItem{CUnicodeString((L"k" + std::to_wstring(i)).c_str()),
            CUnicodeString((L"Item " + std::to_wstring(i) + L" of the menu").c_str())});
    }
    // As the peer comparison types them: 50 Down, 10 Page Down, Enter.
    std::string keys;
    std::vector<int> keyOfByte;
    for (int i = 0; i < 61; ++i) {
        const std::string& key = i < 50 ? Down : i < 60 ? PageDown : std::string("\n");
        keys += key;
        keyOfByte.insert(keyOfByte.end(), key.size(), i);
    }
    CBytes down;
    CBytes pageDown;
    CBytes all;
    measure(
        keys, [&] { ShowMenu(CUnicodeString(L"Choose"), entries, CUnicodeString()); },
        [&](std::size_t keyByte, const std::string& written, const std::string& sent) {
            // The last flush is the closing clear, written after Enter was read.
            const int key = keyByte < keyOfByte.size() ? keyOfByte[keyByte] : 60;
            CBytes& bucket = key < 50 ? down : key < 60 ? pageDown : all;
            bucket.Frames += written.size();
            bucket.Model += sent.size();
        });
    all.Frames += down.Frames + pageDown.Frames;
    all.Model += down.Model + pageDown.Model;
    report("menu, Down", down, 50);
    report("menu, Page Down", pageDown, 10);
    report("menu, every key and Enter", all, 61);
    EXPECT_LE(down.Model * 10, down.Frames);
    EXPECT_LE(pageDown.Model * 10, pageDown.Frames);
}

TEST(ScreenModelBytesTest, AViewerPageSendsAFractionOfItsFrame)
{
    std::wstring text;
    for (int i = 1; i <= 1000; ++i) {
        text += textLine(i) + L"\n";
    }
    const CUnicodeString caption(L"text.txt");
    const CUnicodeString shown(text.c_str());
    std::string keys;
    for (int i = 0; i < 20; ++i) {
        keys += PageDown;
    }
    std::vector<CBytes> flushes;
    measure(
        keys + "q", [&] { ShowScrolledText(caption, shown); },
        [&](std::size_t, const std::string& written, const std::string& sent) {
            flushes.push_back(CBytes{written.size(), sent.size()});
        });
    // One flush for each Page Down, then the closing clear after "q".
    ASSERT_EQ(flushes.size(), 21u);
    CBytes pages;
    for (std::size_t i = 0; i < 20; ++i) {
        pages.Frames += flushes[i].Frames;
        pages.Model += flushes[i].Model;
    }
    report("viewer, Page Down", pages, 20);
    report("viewer, q", flushes[20], 1);
    EXPECT_LE(pages.Model * 4, pages.Frames);
}

} // namespace
