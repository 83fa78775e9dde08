// torvane in a locale whose character set is ISO-8859-1: the arguments are
// Latin-1 and shown as their characters, typed Latin-1 bytes are taken as
// theirs, the screen gets Latin-1 and no UTF-8, the result comes back in
// Latin-1, and a chosen key as the bytes given. Needs de_DE.ISO-8859-1
// (./quickstart test and .ci/run generate it); without it a test is skipped, in CI it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "LocaleSupport.h"
#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// Drives torvane's commands through a pseudo-terminal, each test giving text as raw Latin-1 bytes
// and checking both what the screen shows and which bytes come back. A test first requires the
// locale, then opens a session on a Latin-1 terminal, starts the command through the shell and
// waits for text before it types. finish gives the exit status, and only after it are the result
// file and the collected output examined. Expected screen text is written as ordinary characters,
// while expected results are spelled as bytes, so a conversion gone wrong on either side shows up.
constexpr const char* Latin1Locale = "de_DE.ISO-8859-1";

class TorvaneLatin1 : public TorvaneCommand {
protected:
    // Runs torvane on a Latin-1 terminal with the locale set by LANG alone,
    // its result going to the file "result".
    void startLatin1(CPtySession& session, const std::vector<std::string>& arguments)
    {
        // LC_ALL and LC_CTYPE or LC_MESSAGES take precedence over LANG, and LANGUAGE over the
        // choice of message catalog, so one inherited from the caller would override the locale
        // under test. Only standard error goes to "result", which therefore holds the chosen value
        // or, when the command fails, its problem line.
        startShell(session,
            "unset LANGUAGE LC_ALL LC_CTYPE LC_MESSAGES; " + torvaneCommand(arguments) + " 2>" + quotedPathOf("result"),
            {std::string("LANG=") + Latin1Locale, "TERM=xterm", "TORVANE_LOCALEDIR=" TORVANE_BUILD_LOCALE_DIR});
    }

    // Static and returned by value, as the options are needed to construct the session.
    static CPtyOptions latin1Terminal()
    {
        CPtyOptions options;
        options.Latin1Terminal = true;
        return options;
    }
};

// No byte of the screen is UTF-8's: a Latin-1 terminal would show two
// characters for each of its letters.
void expectNoUtf8(const std::string& output)
{
    // Comparing i + 1 with the size keeps empty output out of the loop; size() - 1 would wrap
    // around to a huge number there.
    for (std::size_t i = 0; i + 1 < output.size(); ++i) {
        // Where plain char is signed, a byte such as 0xC3 is negative and would never reach the
        // range below.
        const unsigned char first = static_cast<unsigned char>(output[i]);
        const unsigned char second = static_cast<unsigned char>(output[i + 1]);
        // A UTF-8 lead byte followed by a continuation byte fails: ü would be C3 BC. Latin-1's own
        // "üß" is FC DF and passes, since FC lies above F4 and DF above BF. The test is a
        // heuristic: a Latin-1 text with a letter from C2 to F4 directly before a character from
        // 80 to BF would fail too, so keep such pairs out of the texts used here. ASSERT leaves
        // only this function, not the calling test.
        ASSERT_FALSE(first >= 0xC2 && first <= 0xF4 && second >= 0x80 && second <= 0xBF)
            << "UTF-8 on the screen at byte " << i << ": " << Printable(output.substr(i, 8));
    }
}

TEST_F(TorvaneLatin1, InputShowsTheLatin1PromptAndWritesTheTypedLineInLatin1)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    // The literal is split after \xdf because a hex escape takes in all hex digits that follow,
    // and the "e" would become part of it.
    startLatin1(session, {"input", "--default", "Gr\xfc", "Stra\xdf" "e:"});
    ASSERT_TRUE(session.WaitForText("Straße:")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForText("Grü")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    // The typed bytes join the default: "Grü" and "ße ä" make "Grüße ä".
    session.Type("\xdf" "e \xe4");  // ß, e, a space and ä, one byte each
    ASSERT_TRUE(session.WaitForText("Grüße ä")) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    EXPECT_EQ(readFile("result"), "Gr\xfc\xdf" "e \xe4\n");
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, ViewShowsALatin1FileAndTheGermanKeysPageInLatin1)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    // Byte A4 is ¤ in ISO-8859-1 but € in ISO-8859-15, so the second line tells these two
    // character sets apart.
    const std::string file = writeFile("gruss", "Gr\xfc\xdf" "e aus K\xf6ln\n5 \xa4\n");
    startLatin1(session, {"view", file});
    ASSERT_TRUE(session.WaitForText("Grüße aus Köln")) << session.Screen().Dump();
    EXPECT_TRUE(session.WaitForText("5 ¤")) << "the byte of Latin-1's currency sign";
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type("h");  // the keys' page, from the German catalog
    ASSERT_TRUE(session.WaitForText("vorwärts, rückwärts suchen")) << session.Screen().Dump();
    session.Type("q");  // any key goes back to the text
    // Looks at one row, so the wait ends when the file's first line is back in its place.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Row(2).find("Grüße") != std::string::npos;
    })) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type("q");
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, ViewFindsALatin1WordTypedInLatin1)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    std::string text;
    for (int line = 1; line <= 60; ++line) {
        text += "Zeile " + std::to_string(line) + (line == 50 ? " Gr\xfc\xdf" "e aus K\xf6ln\n" : "\n");
    }
    const std::string file = writeFile("long", text);
    startLatin1(session, {"view", file});
    ASSERT_TRUE(session.WaitForText("Zeile 1")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type("/K\xf6ln\r");
    EXPECT_TRUE(session.WaitForText("Zeile 50 Grüße aus Köln")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type("q");
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
}

TEST_F(TorvaneLatin1, MenuShowsLatin1EntriesAndWritesTheChosenKeyAsGiven)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    // After the caption come pairs of key and entry. The key ä (E4) differs from the first letter
    // of its entry Ä (C4), so the result shows which of them was written.
    startLatin1(session, {"menu", "--caption", "Obst w\xe4hlen", "b", "Birnen", "\xe4", "\xc4pfel", "k", "K\xfcrbis"});
    ASSERT_TRUE(session.WaitForText("Obst wählen")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForText("Äpfel")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForText("Kürbis")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    // One step down from "b" reaches the second entry, whose key is E4.
    session.Type(KeyDown);
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    EXPECT_EQ(readFile("result"), "\xe4\n");
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, MenuKeyLetterTypedInLatin1SelectsItsEntry)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    startLatin1(session, {"menu", "--keys", "b", "Birnen", "\xe4", "\xc4pfel"});
    ASSERT_TRUE(session.WaitForText("Äpfel")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type("\xe4");  // moves to the entry whose key begins with it
    // Had the typed byte matched nothing, Enter would take the first entry and write "b".
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    EXPECT_EQ(readFile("result"), "\xe4\n");
}

TEST_F(TorvaneLatin1, PlainMenuListsLatin1EntriesAndWritesTheChosenKeyAsGiven)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    startLatin1(session, {"--plain", "menu", "--caption", "W\xe4hle", "b", "Birnen", "\xe4", "\xc4pfel"});
    ASSERT_TRUE(session.WaitForText("Wähle")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForText("2) Äpfel")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    // The answer is the entry's number, yet the result must be its key.
    session.Type("2\r");
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    EXPECT_EQ(readFile("result"), "\xe4\n");
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, FilterMatchesTypedLatin1AndWritesTheLineAsRead)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    const std::string items = writeFile("items", "Birnen\nGr\xfc\xdf" "e\nK\xf6ln\n");
    startLatin1(session, {"filter", "--items", items});
    ASSERT_TRUE(session.WaitForText("Köln")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type("\xfc\xdf");  // üß
    // Both conditions are needed: "Grüße" is in the list before anything is typed, and "Köln" is
    // also missing from a screen that is blank or half drawn.
    ASSERT_TRUE(session.WaitFor([](const CScreen& screen) {
        return screen.Dump().find("Köln") == std::string::npos && screen.Dump().find("Grüße") != std::string::npos;
    })) << session.Screen().Dump();
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    EXPECT_EQ(readFile("result"), "Gr\xfc\xdf" "e\n");
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, FilterWithoutAScreenMatchesALatin1Query)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    const std::string items = writeFile("items", "Birnen\nGr\xfc\xdf" "e\nK\xf6ln\n");
    // The query comes as an argument, so no key is typed. Its small k has to match the capital in
    // "Köln".
    startLatin1(session, {"filter", "--filter", "k\xf6", "--items", items});
    EXPECT_EQ(finish(session), 0);
    EXPECT_EQ(readFile("result"), "K\xf6ln\n");
}

TEST_F(TorvaneLatin1, FilePickerShowsALatin1NameAndGivesItsBytes)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    ASSERT_EQ(mkdir(pathOf("Orte").c_str(), 0700), 0);
    // The name holds the single byte F6, which is not valid UTF-8, so it has to survive as bytes
    // from the directory listing to the result.
    writeFile("Orte/K\xf6ln.txt", "Dom\n");
    startLatin1(session, {"file", pathOf("Orte")});
    ASSERT_TRUE(session.WaitForText("Köln.txt")) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    EXPECT_EQ(readFile("result"), pathOf("Orte/K\xf6ln.txt") + "\n");
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, WhiptailMessageBoxDrawsAsciiLinesAroundLatin1Text)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    startLatin1(session, {"whiptail", "--msgbox", "Gr\xfc\xdf" "e aus K\xf6ln", "8", "30"});
    ASSERT_TRUE(session.WaitForText("Grüße aus Köln")) << session.Screen().Dump();
    // Latin-1 has no line-drawing characters, so the frame has to be made of ASCII ones.
    EXPECT_NE(session.Screen().Dump().find("+----"), std::string::npos) << session.Screen().Dump();
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, GaugeShowsALatin1TextFromItsInput)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    // The input stays open until a line is typed, so the text can be read.
    startShell(session,
        "unset LANGUAGE LC_ALL LC_CTYPE LC_MESSAGES; { printf '50\\nGr\\374\\337e\\n'; read go; } | "
            + torvaneLine({"gauge", "Start"}),
        {std::string("LANG=") + Latin1Locale, "TERM=xterm"});
    // The shell's printf turns the octal \374 and \337 into the bytes FC and DF; the line "50"
    // before them is the percentage.
    ASSERT_TRUE(session.WaitForText("Grüße")) << session.Screen().Dump();
    EXPECT_TRUE(session.WaitForText("50%")) << session.Screen().Dump();
    // Enter ends the shell's read, which closes the pipe, and the gauge then sees the end of its
    // input.
    session.Type(KeyEnter);
    EXPECT_EQ(finish(session), 0) << session.Screen().Dump();
    expectNoUtf8(session.Output());
}

TEST_F(TorvaneLatin1, AProblemLineNamesTheArgumentInLatin1)
{
    REQUIRE_LOCALE(Latin1Locale);
    CPtySession session(latin1Terminal());
    startLatin1(session, {"menu", "--gr\xfcn"});
    EXPECT_EQ(finish(session), 2);
    const std::string problem = readFile("result");
    EXPECT_NE(problem.find("--gr\xfcn"), std::string::npos) << Printable(problem);
    // Here the check is on the redirected problem line, not on the screen: ü must be the one byte
    // FC, not C3 BC.
    expectNoUtf8(problem);
}

} // namespace
} // namespace TorvaneTest
