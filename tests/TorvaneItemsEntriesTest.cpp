// The entries of torvane menu and checklist kept as bytes: a mapped file,
// arguments after it, the widest key, and a file cut short while mapped.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "DialogMenu.h"
#include "EntryKeys.h"
#include "sources/ItemsEntries.h"
#include "Kestrum/String.h"

namespace {

using Kestrum::CUnicodeString;
using Torvane::Command::CItemsEntries;

// The checks compare and print UTF-8 bytes as std::string, so decoded strings pass through here.
// The result is built from a bare pointer and so ends at the first zero byte.
std::string utf8(const CUnicodeString& text)
{
    return Kestrum::CString(text, Kestrum::CP_UTF8).Ptr();
}

// A file of `bytes` in the temporary folder, removed with the object.
class CScratchFile {
public:
    // mkstemp writes the real name over the six X's, so it needs the string's own buffer, and path
    // names the new file afterwards. A failed EXPECT marks the test as failed but lets the
    // constructor go on.
    explicit CScratchFile(const std::string& bytes)
    {
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder != nullptr ? folder : "/tmp") + "/torvane-items-XXXXXX";
        const int descriptor = mkstemp(&path[0]);
        EXPECT_GE(descriptor, 0);
        EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // The tests open the file again by its path, so their descriptors start at offset 0 and
        // not where this write ended.
        close(descriptor);
    }
    ~CScratchFile() { unlink(path.c_str()); }
    // The destructor unlinks the path, so a copy would remove the file while the other object
    // still names it.
    CScratchFile(const CScratchFile&) = delete;
    CScratchFile& operator=(const CScratchFile&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

TEST(ItemsEntries, MappedFileGivesItsLinesAndArgumentsFollow)
{
    // These bytes make three entries: "a" with "Apple", once the byte order mark and the CR LF are
    // dropped; "# fruit", which has no tab and so no key; and "no key", whose key before the tab
    // is empty. The argument then comes fourth, at index 3.
    const CScratchFile file("\xEF\xBB\xBF" "a\tApple\r\n# fruit\n\tno key\n");
    const std::string key = "z";
    const std::string text = "Zest\\nof lemon";
    CItemsEntries entries;
    const int descriptor = open(file.Path().c_str(), O_RDONLY);
    ASSERT_TRUE(entries.MapItemsFile(descriptor));
    EXPECT_EQ(lseek(descriptor, 0, SEEK_CUR), lseek(descriptor, 0, SEEK_END)) << "left at the end, as a read leaves it";
    // A mapping outlives its descriptor, so the entries are read below with the file already
    // closed.
    close(descriptor);
    entries.AddArgumentEntry(key, text);
    ASSERT_EQ(entries.Count(), 4);
    EXPECT_EQ(utf8(entries.Key(0)), "a");
    EXPECT_EQ(utf8(entries.Text(0)), "Apple");
    EXPECT_FALSE(entries.IsActive(1));
    EXPECT_EQ(utf8(entries.Text(1)), "# fruit");
    EXPECT_FALSE(entries.IsActive(2));
    EXPECT_EQ(utf8(entries.Text(2)), "no key");
    EXPECT_TRUE(entries.IsActive(3));
    EXPECT_EQ(utf8(entries.Text(3)), "Zest\nof lemon") << "an argument's text has the escapes of a line's";
}

TEST(ItemsEntries, OnlyAFileReadFromItsStartIsMapped)
{
    const CScratchFile file("a\tApple\nb\tBanana\n");
    const int descriptor = open(file.Path().c_str(), O_RDONLY);
    // "a\tApple\n" takes 8 bytes, so the offset stands at the start of the second line.
    ASSERT_EQ(lseek(descriptor, 8, SEEK_SET), 8);
    CItemsEntries entries;
    EXPECT_FALSE(entries.MapItemsFile(descriptor)) << "a read would take only the rest";
    close(descriptor);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The write end is still open and nothing was written, so a call that tried to read the pipe
    // would block here instead of returning false.
    EXPECT_FALSE(entries.MapItemsFile(pipeEnds[0]));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

TEST(ItemsEntries, WidestKeyIsTheDecodedKeysWidth)
{
    struct CCase {
        const char* Name;
        std::string File;
        int Limit;
        int Widest;
    };
    // The second case has a key of two characters in six bytes, each two columns wide, so 4 beats
    // the 2 of "ab". In the fifth, "e" with three combining marks takes one column although it has
    // seven bytes, so "ab" wins with 2. The 20-column key is cut to the limit of 16, and the key
    // of 300 stays under its limit of 1000.
    const CCase cases[] = {
        {"ascii", "k1\ta\nk100\tb\nk22\tc\n", 16, 4},
        {"wide characters take fewer columns than bytes", "\xe6\x97\xa5\xe6\x9c\xac\ta\nab\tb\n", 16, 4},
        {"a comment's text is no key", "a very long comment line\nk\tb\n", 16, 1},
        {"cut at the limit", "0123456789abcdefghij\ta\n", 16, 16},
        {"combining marks take none", "e\xcc\x81\xcc\x81\xcc\x81\ta\nab\tb\n", 16, 2},
        {"a key past the first 255 bytes", "k\ta\n" + std::string(300, 'x') + "\tb\n", 1000, 300},
        {"no active entry", "comment\n\n", 16, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CItemsEntries entries;
        ASSERT_TRUE(entries.AdoptItemsFile(Kestrum::CString(c.File.data(), static_cast<int>(c.File.size()))));
        // Each case is asked twice. The call below, qualified with CMenuEntries, reaches the base
        // class's version even where CItemsEntries overrides it, so a shortcut taken on the bytes
        // must give the same width.
        EXPECT_EQ(entries.WidestKeyColumns(c.Limit), c.Widest);
        // The interface's own rule, which decodes every key.
        EXPECT_EQ(entries.CMenuEntries::WidestKeyColumns(c.Limit), c.Widest);
    }
}

TEST(ItemsEntries, ToItemsDecodesEveryEntry)
{
    CItemsEntries entries;
    ASSERT_TRUE(entries.AdoptItemsFile("1\tone\ncomment\n"));
    const std::string key = "2";
    const std::string text = "two";
    entries.AddArgumentEntry(key, text);
    const Kestrum::CArray<Torvane::ConsoleTools::CMenuItem> items = entries.ToItems();
    ASSERT_EQ(items.Size(), 3);
    // Nothing stands between the two bars because the comment's key is empty.
    EXPECT_EQ(utf8(items[0].Key) + "|" + utf8(items[1].Key) + "|" + utf8(items[2].Key), "1||2");
    EXPECT_EQ(utf8(items[1].Text), "comment");
    EXPECT_EQ(utf8(items[2].Text), "two");
}

TEST(ItemsEntries, OnlyTextsShownAsTheyAreArePlain)
{
    CItemsEntries entries;
    ASSERT_TRUE(entries.AdoptItemsFile("a\tApple pie\nb\tTwo\\nlines\nc\tcaf\xc3\xa9\nd\ttab\there\ncomment\n"));
    const std::string key = "e";
    const std::string text = "argument";
    entries.AddArgumentEntry(key, text);
    // In order: plain ASCII is offered as it is; an escape, non-ASCII bytes and a further tab are
    // not; a comment is plain too; an argument's text is not offered, though it is ASCII.
    const bool expected[] = {true, false, false, false, true, false};
    ASSERT_EQ(entries.Count(), 6);
    for (int i = 0; i < entries.Count(); ++i) {
        const char* bytes = nullptr;
        std::size_t length = 0;
        EXPECT_EQ(entries.PlainText(i, bytes, length), expected[i]) << i;
        // The pointer and length are looked at only after a true result.
        if (expected[i]) {
            EXPECT_EQ(std::string(bytes, length), utf8(entries.Text(i)));
        }
    }
}

// Type-ahead looks at plain keys in their bytes: it must find what it finds
// in the decoded keys.
TEST(ItemsEntries, TypeAheadFindsInTheBytesWhatItFindsInTheKeys)
{
    CItemsEntries entries;
    // The indexes matter below: 0 apple, 1 Apricot, 2 the comment, 3 the first accented key, 4
    // Banana, 5 the second accented key, 6 blue with an ill-formed byte, 7 app. The literal is
    // split before "clair" because a hex escape would otherwise take in the "c" as another digit.
    ASSERT_TRUE(entries.AdoptItemsFile("apple\ta\nApricot\tb\n# comment\n"
                                       "\xc3\xa9" "clair\tc\n"  // U+00E9
                                       "Banana\td\n"
                                       "\xc3\x89" "t\xc3\xa9" "\te\n"  // U+00C9, U+00E9
                                       "blue\xff" "\tf\n"
                                       "app\tg\n"));
    // The same entries fully decoded serve as the reference: each search runs on both forms and
    // must land on the same index.
    const Kestrum::CArray<Torvane::ConsoleTools::CMenuItem> items = entries.ToItems();
    const Torvane::ConsoleTools::CMenuItemEntries decoded(items);
    // Prefixes come in both cases because a lower-case one ignores case and an upper-case one does
    // not. "z" starts no key, and "#" starts only the comment's text, which is not a key.
    const wchar_t* prefixes[] = {L"a", L"ap", L"A", L"Ap", L"app", L"b", L"B", L"blue", L"\x00e9", L"\x00c9", L"z", L"#"};
    for (const wchar_t* prefix : prefixes) {
        for (int selection = 0; selection < entries.Count(); ++selection) {
            if (!entries.IsActive(selection)) {
                continue;
            }
            for (const bool fromSelection : {false, true}) {
                EXPECT_EQ(Torvane::ConsoleTools::nextWithKeyPrefix(entries, selection, prefix, fromSelection),
                    Torvane::ConsoleTools::nextWithKeyPrefix(decoded, selection, prefix, fromSelection))
                    << utf8(prefix) << " from " << selection;
            }
            Torvane::ConsoleTools::CKey key;
            key.Code = Torvane::ConsoleTools::KC_Character;
            // Only the first character of the prefix goes into the key event, so "a", "ap" and
            // "app" press the same key here.
            key.Character = prefix[0];
            EXPECT_EQ(Torvane::ConsoleTools::selectionAfterWholeKey(entries, selection, key),
                Torvane::ConsoleTools::selectionAfterWholeKey(decoded, selection, key))
                << utf8(prefix) << " from " << selection;
        }
    }
    // The default key and the keys that start on are compared in the same bytes.
    for (int i = 0; i < entries.Count(); ++i) {
        for (int j = 0; j < entries.Count(); ++j) {
            EXPECT_EQ(Torvane::ConsoleTools::entryKeyIs(entries, i, items[j].Key), items[i].Key == items[j].Key)
                << i << " against " << j;
        }
        // One character more than the key must not match, which a comparison stopping at the
        // shorter length would let through.
        EXPECT_FALSE(Torvane::ConsoleTools::entryKeyIs(entries, i, items[i].Key + L"x")) << i;
    }
    EXPECT_EQ(Torvane::ConsoleTools::nextWithKeyPrefix(entries, 0, L"ap", false), 1) << "case ignored";
    EXPECT_EQ(Torvane::ConsoleTools::nextWithKeyPrefix(entries, 1, L"app", false), 7);
    // Neither "apple" nor "app" begins with a capital, so the search passes the end, wraps round
    // and comes back to index 1.
    EXPECT_EQ(Torvane::ConsoleTools::nextWithKeyPrefix(entries, 1, L"Ap", false), 1) << "case kept: only itself";
    EXPECT_EQ(Torvane::ConsoleTools::nextWithKeyPrefix(entries, 0, L"\x00e9", false), 3) << "a decoded key";
}

// Another process may cut the file short while the dialog shows it: the
// pages past its new end read as zeros (shown as "^@"), no SIGBUS ends the
// program.
TEST(ItemsEntries, FileCutShortWhileMappedReadsAsZeros)
{
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::string bytes;
    // With at least three pages, the cut to one page below leaves the last entry wholly past the
    // new end. With pages of 4096 bytes, the 31-byte line is repeated 397 times and the last one
    // starts at byte 12276.
    while (static_cast<long>(bytes.size()) < 3 * pageSize) {
        bytes += "key\tan entry of the items file\n";
    }
    const CScratchFile file(bytes);
    CItemsEntries entries;
    const int descriptor = open(file.Path().c_str(), O_RDONLY);
    ASSERT_TRUE(entries.MapItemsFile(descriptor));
    close(descriptor);
    const int last = entries.Count() - 1;
    // The cut falls on a page boundary, so each page of the mapping is either kept whole or lost
    // whole.
    ASSERT_EQ(truncate(file.Path().c_str(), pageSize), 0);
    const std::string text = utf8(entries.Text(last));
    EXPECT_NE(text.find("^@"), std::string::npos) << text;
    EXPECT_EQ(utf8(entries.Text(0)), "an entry of the items file") << "the pages before the cut stay";
    EXPECT_TRUE(entries.Key(last).IsEmpty()) << "its tab is gone with the rest";
}

} // namespace
