// The dialogs in the user's language: the German and French catalogs are
// complete, gettext chooses them from the locale, and a translated answer's
// first letter is its hotkey. Needs the locales de_DE.UTF-8 and fr_FR.UTF-8
// (.ci/run generates them); without them a test is skipped, in CI it fails.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "Kestrum/Message.h"
#include "cli/Arguments.h"
#include "cli/Translated.h"
#include "MessageCatalog.h"
#include "MessageResources.h"
#include "LocaleSupport.h"
#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

// A locale with the exact answers its catalog must give, as a fixed point beside the looser check
// that a text differs from the English one.
struct CLanguage {
    const char* Name;
    const char* Locale;
    const wchar_t* Yes;
    const wchar_t* No;
};

void PrintTo(const CLanguage& language, std::ostream* os)
{
    *os << language.Name;
}

const CLanguage languages[] = {
    {"German", "de_DE.UTF-8", L"Ja", L"Nein"},
    {"French", "fr_FR.UTF-8", L"Oui", L"Non"},
};

class TorvaneCatalog : public ::testing::TestWithParam<CLanguage> {
protected:
    // The locale and the catalog directory belong to the whole process, so a test that left them
    // set would make later tests in the same run see German or French texts. This also runs when
    // an assertion has ended the test early.
    void TearDown() override
    {
        std::setlocale(LC_MESSAGES, "C");
        Kestrum::SetMessageCatalogDirectory(nullptr);
    }
};

TEST_P(TorvaneCatalog, TranslatesEveryTextOfTheDialogs)
{
    REQUIRE_LOCALE(GetParam().Locale);
    // gettext prefers LANGUAGE to the locale when choosing a catalog, so a value from the
    // developer's environment could select another language than the one under test.
    unsetenv("LANGUAGE");
    ASSERT_NE(std::setlocale(LC_MESSAGES, GetParam().Locale), nullptr);
    Kestrum::SetMessageCatalogDirectory(TORVANE_BUILD_LOCALE_DIR);
    std::size_t count = 0;
    // Walks the built-in table of default texts, so a message added there without a translation
    // makes this test fail with no change here.
    const Kestrum::CMessageResource* texts = Kestrum::DefaultMessageTexts(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::wstring english = texts[i].Text;
        const Kestrum::CUnicodeString shown = Kestrum::CMessage(texts[i].Key).UnicodeStr();
        // The texts that read the same in German.
        const bool sameInGerman = english == L"OK" || english == L"April" || english == L"August"
            || english == L"September" || english == L"November";
        // The exception holds for German alone, and there the text must still equal the English
        // one. In French these words have to differ like the rest, as "OK" does, which reads
        // "Valider".
        if (sameInGerman && std::string(GetParam().Name) == "German") {
            EXPECT_EQ(std::wstring(shown.Ptr()), english);
            continue;
        }
        // The text is narrowed character by character for the failure message, which is enough for
        // ASCII.
        EXPECT_NE(std::wstring(shown.Ptr()), english) << "not translated: " << std::string(english.begin(), english.end());
    }
    // A text that differs from the English could still be the wrong one, so two answers are
    // compared exactly.
    EXPECT_EQ(std::wstring(Kestrum::CMessage(L"MSG_TORVANE_YES").UnicodeStr().Ptr()), GetParam().Yes);
    EXPECT_EQ(std::wstring(Kestrum::CMessage(L"MSG_TORVANE_NO").UnicodeStr().Ptr()), GetParam().No);
}

TEST_P(TorvaneCatalog, AHostsTextWinsOverTheCatalog)
{
    REQUIRE_LOCALE(GetParam().Locale);
    ASSERT_NE(std::setlocale(LC_MESSAGES, GetParam().Locale), nullptr);
    Kestrum::SetMessageCatalogDirectory(TORVANE_BUILD_LOCALE_DIR);
    // The host's text is set while the catalog is active and holds a translation for the same key,
    // so the two really compete.
    Kestrum::SetMessageText(L"MSG_TORVANE_YES", L"Sure");
    EXPECT_EQ(std::wstring(Kestrum::CMessage(L"MSG_TORVANE_YES").UnicodeStr().Ptr()), L"Sure");
    // Taking the text back must uncover the catalog's answer again, not the English default. It
    // also keeps "Sure" from reaching later tests, since TearDown does not reset message texts;
    // the check before it is an EXPECT, so a failure there does not skip this line.
    Kestrum::ResetMessageText(L"MSG_TORVANE_YES");
    EXPECT_EQ(std::wstring(Kestrum::CMessage(L"MSG_TORVANE_YES").UnicodeStr().Ptr()), GetParam().Yes);
}

INSTANTIATE_TEST_SUITE_P(Languages, TorvaneCatalog, ::testing::ValuesIn(languages), CaseName<CLanguage>);

TEST(TorvaneCatalogChoice, EnglishInTheCLocaleAndForAnUnknownLanguage)
{
    // The catalogs are made available first, so it is the locale, and not a missing directory,
    // that leads to the English text.
    Kestrum::SetMessageCatalogDirectory(TORVANE_BUILD_LOCALE_DIR);
    std::setlocale(LC_MESSAGES, "C");
    EXPECT_EQ(std::wstring(Kestrum::CMessage(L"MSG_TORVANE_YES").UnicodeStr().Ptr()), L"Yes");
    // This test has no fixture to clean up after it, so it puts the directory back itself.
    Kestrum::SetMessageCatalogDirectory(nullptr);
}

// ---- torvane's own lines ---------------------------------------------------------

TEST(TorvaneMessageTemplate, FillsNumberedValuesInTheTranslationsOrder)
{
    using Torvane::Command::Filled;
    // A translation may need the values in another order than the English sentence, so the number
    // picks the value and its place in the template does not matter.
    EXPECT_EQ(Filled("{2} before {1}", {"a", "b"}), "b before a");
    EXPECT_EQ(Filled("{1} and {1}", {"x"}), "x and x");
    // A value is not read again, and what is no placeholder stays.
    EXPECT_EQ(Filled("{1}: {2}", {"{2}", "y"}), "{2}: y");
    // Values are numbered from 1, so {0} names none, and {3} is past the two given; {x} is no
    // number and {1 is not closed. All four stay as they are written.
    EXPECT_EQ(Filled("{0} {3} {x} {1", {"a", "b"}), "{0} {3} {x} {1");
    EXPECT_EQ(Filled("", {"a"}), "");
}

struct CTranslatedProblemCase {
    const char* Name;
    const char* Locale;
    std::vector<std::string> Arguments;
    // The complete sentence in UTF-8, without a newline.
    std::string Problem;
};

void PrintTo(const CTranslatedProblemCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The same misspelt --titel runs in German, French and the C locale, so these rows differ in the
// language alone. Command names, option names and the quoted value stay untranslated inside the
// sentence, as in "nicht '0'" for a history size below the lowest allowed value, 1.
const CTranslatedProblemCase translatedProblems[] = {
    {"GermanHint", "de_DE.UTF-8", {"menu", "--titel", "T", "1", "a"},
        "torvane menu: unbekannte Option '--titel'; war '--title' gemeint? (siehe 'torvane menu --help')"},
    {"FrenchHint", "fr_FR.UTF-8", {"menu", "--titel", "T", "1", "a"},
        "torvane menu: option inconnue '--titel' ; vouliez-vous dire '--title' ? (voir 'torvane menu --help')"},
    {"GermanValues", "de_DE.UTF-8", {"input", "--history-size", "0", "p"},
        "torvane input: --history-size braucht eine Zahl von Zeilen von 1 bis 1000000, nicht '0' (siehe 'torvane "
        "input --help')"},
    {"FrenchCount", "fr_FR.UTF-8", {"message", "a", "b"},
        "torvane message: prend un TEXT, a reçu 2 arguments (les options viennent avant TEXT) (voir 'torvane message "
        "--help')"},
    {"EnglishInTheCLocale", "C", {"menu", "--titel", "T", "1", "a"},
        "torvane menu: unknown option '--titel'; did you mean '--title'? (see 'torvane menu --help')"},
};

class TorvaneTranslatedProblem : public ::testing::TestWithParam<CTranslatedProblemCase> {
protected:
    void TearDown() override
    {
        std::setlocale(LC_MESSAGES, "C");
        Kestrum::SetMessageCatalogDirectory(nullptr);
    }
};

TEST_P(TorvaneTranslatedProblem, IsTheWholeSentenceInTheLanguage)
{
    REQUIRE_LOCALE(GetParam().Locale);
    unsetenv("LANGUAGE");
    ASSERT_NE(std::setlocale(LC_MESSAGES, GetParam().Locale), nullptr);
    // The locale and catalog have to be in place before the arguments are parsed, because the
    // parser returns the problem as a finished, translated sentence and not as a message key.
    Kestrum::SetMessageCatalogDirectory(TORVANE_BUILD_LOCALE_DIR);
    const Torvane::Command::CParsedArguments parsed = Torvane::Command::ParseArguments(GetParam().Arguments);
    EXPECT_FALSE(parsed.IsValid);
    // Comparing the whole sentence also covers the command name in front and the pointer to --help
    // behind it.
    EXPECT_EQ(parsed.Problem, GetParam().Problem);
}

INSTANTIATE_TEST_SUITE_P(Lines, TorvaneTranslatedProblem, ::testing::ValuesIn(translatedProblems),
    CaseName<CTranslatedProblemCase>);

// The lines as written to standard error, in the locale's character set.
struct CProblemOutputCase {
    const char* Name;
    const char* Lang;
    std::vector<std::string> Arguments;
    // The bytes as they leave the command, with newlines, in the character set of Lang: "ö" is the
    // one byte F6 in the ISO-8859-1 row, while "é" is the two bytes C3 A9 in the UTF-8 row.
    std::string Written;
    // In these rows torvane's own commands end with 2 and the dialog front end with 255.
    int Status;
};

void PrintTo(const CProblemOutputCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The first literal is split after \xdf because the following "e" would otherwise count as another
// hex digit.
const CProblemOutputCase problemOutputs[] = {
    {"GermanInLatin1", "de_DE.ISO-8859-1", {"view", "--spool-max", "G", "-"},
        "torvane view: --spool-max braucht eine Gr\xf6\xdf" "e in Bytes, mit K, M, G oder T f\xfcr KiB, MiB, GiB oder "
        "TiB (0 f\xfcr keine Grenze), nicht 'G' (siehe 'torvane view --help')\n",
        2},
    {"FrenchTheme", "fr_FR.UTF-8", {"--theme", "selection=purple", "menu", "1", "a"},
        "torvane menu: --theme: \xc3\xa9l\xc3\xa9ment de th\xc3\xa8me incorrect 'selection=purple' : couleur inconnue "
        "'purple' (voir 'torvane menu --help')\n",
        2},
    {"GermanDialogFrontEnd", "de_DE.UTF-8", {"dialog", "--bogus", "0", "0"},
        "torvane dialog: unbekannte Option '--bogus'\nMit --help werden die Optionen aufgelistet.\n", 255},
    {"EnglishInTheCLocale", "C", {"dialog", "--bogus", "0", "0"},
        "torvane dialog: unknown option '--bogus'\nUse --help to list options.\n", 255},
};

class TorvaneProblemOutput : public TorvaneCommand, public ::testing::WithParamInterface<CProblemOutputCase> {};

TEST_P(TorvaneProblemOutput, IsInTheLocalesLanguageAndCharacterSet)
{
    REQUIRE_LOCALE(GetParam().Lang);
    // LANGUAGE, LC_ALL and LC_MESSAGES all outrank LANG when the message language is chosen, so
    // they are removed before LANG is set for this one command. popen reads standard output alone,
    // hence 2>&1 to bring in the problem lines, and /dev/null keeps the command off the test's own
    // input.
    const std::string line = std::string("unset LANGUAGE LC_ALL LC_MESSAGES; LANG=") + GetParam().Lang
        + " TORVANE_LOCALEDIR=" + ShellQuoted(TORVANE_BUILD_LOCALE_DIR) + " " + torvaneLine(GetParam().Arguments)
        + " 2>&1 </dev/null";
    FILE* run = popen(line.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string written;
    char buffer[512];
    // fread may return less than a full buffer, so the pieces are appended by their size until it
    // returns 0.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, run)) > 0;) {
        written.append(buffer, got);
    }
    // pclose waits for the shell and returns a wait status, from which the exit code has to be
    // extracted before it can be compared with 2 or 255.
    const int status = pclose(run);
    EXPECT_EQ(WEXITSTATUS(status), GetParam().Status) << written;
    EXPECT_EQ(written, GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(Lines, TorvaneProblemOutput, ::testing::ValuesIn(problemOutputs),
    CaseName<CProblemOutputCase>);

// ---- On the terminal -------------------------------------------------------------

struct CLanguageScreenCase {
    const char* Name;
    const char* Lang;
    std::vector<std::string> Arguments;  // "LINESFILE" becomes a file of lines, "<LINESFILE" the input
    const char* Shown;                   // the translated text on the screen
    // The keys as terminal bytes: \r is Enter, \t moves the focus and \x1b is Escape.
    std::string Keys;
    // The exit status that shows which answer the keys gave, such as 0 for "j" and 1 for "n" in
    // German.
    int Status;
};

void PrintTo(const CLanguageScreenCase& example, std::ostream* os)
{
    *os << example.Name;
}

// The hotkey rows type a bare letter, so they pass only if the key follows the translated word:
// "o" for "Oui", "j" for "Ja". The plain dialogs read a line, so their answers end with \r. Two
// Escapes give 1 in the filter but 255 in the dialog front end. The dialog buttons are awaited
// with blanks inside the brackets, "< Nein >", and the whiptail ones without, "<Nein>". The
// calendar arguments 1, 3, 2027 are day, month and year, hence "März 2027".
const CLanguageScreenCase screenCases[] = {
    {"GermanYesNoAndItsHotkey", "de_DE.UTF-8", {"yesno", "Weiter?"}, "Ja", "j", 0},
    {"GermanNo", "de_DE.UTF-8", {"yesno", "Weiter?"}, "Nein", "n", 1},
    {"FrenchYesHotkey", "fr_FR.UTF-8", {"yesno", "Continuer ?"}, "Oui", "o", 0},
    {"FrenchNoHotkey", "fr_FR.UTF-8", {"yesno", "Continuer ?"}, "Non", "n", 1},
    {"GermanViewerFooter", "de_DE.UTF-8", {"view", "LINESFILE"}, "Zeilen", "q", 0},
    {"FrenchFilterNoMatch", "fr_FR.UTF-8", {"filter", "--query", "zzz", "--items", "LINESFILE"}, "aucun résultat",
        "\x1b\x1b", 1},
    {"GermanMessageButton", "de_DE.UTF-8", {"message", "Gespeichert."}, "OK", "\r", 0},
    {"FrenchMessageButton", "fr_FR.UTF-8", {"message", "Enregistré."}, "Valider", "\r", 0},
    {"GermanPlainQuestion", "de_DE.UTF-8", {"--plain", "yesno", "Weiter?"}, "Weiter? [j/N]", "ja\r", 0},
    {"FrenchPlainMenu", "fr_FR.UTF-8", {"--plain", "menu", "1", "pommes", "2", "poires"}, "Numéro", "2\r", 0},
    {"GermanPlainPause", "de_DE.UTF-8", {"--plain", "pause", "Gleich."}, "Weiter mit Enter.", "\r", 0},
    {"GermanPlainMessageButton", "de_DE.UTF-8", {"--plain", "message", "Fertig."}, "OK [Enter]", "\r", 0},
    // The front ends' buttons read as the programs show them in the language.
    {"GermanDialogYesHotkey", "de_DE.UTF-8", {"dialog", "--yesno", "Weiter?", "0", "0"}, "< Ja >", "j", 0},
    {"GermanDialogNoHotkey", "de_DE.UTF-8", {"dialog", "--yesno", "Weiter?", "0", "0"}, "< Nein >", "n", 1},
    {"FrenchDialogYesHotkey", "fr_FR.UTF-8", {"dialog", "--yesno", "Continuer ?", "0", "0"}, "< Oui >", "o", 0},
    {"FrenchDialogCancel", "fr_FR.UTF-8", {"dialog", "--inputbox", "Nom", "0", "0"}, "< Annuler >", "\t\t\r", 1},
    {"FrenchDialogOk", "fr_FR.UTF-8", {"dialog", "--msgbox", "Fini.", "0", "0"}, "< Accepter >", "\r", 0},
    {"GermanDialogRename", "de_DE.UTF-8", {"dialog", "--inputmenu", "Was?", "0", "0", "0", "a", "b"},
        "< Umbenennen >", "\r", 0},
    {"FrenchDialogPathLists", "fr_FR.UTF-8", {"dialog", "--fselect", "/", "14", "60"}, "Fichiers", "\x1b\x1b", 255},
    {"GermanViewerCaptionOfStandardInput", "de_DE.UTF-8", {"view", "-", "<LINESFILE"}, "Standardeingabe", "q", 0},
    {"GermanDialogCalendarMonth", "de_DE.UTF-8", {"dialog", "--calendar", "Wann?", "0", "0", "1", "3", "2027"},
        "März 2027", "\r", 0},
    {"FrenchDialogCalendarWeekdays", "fr_FR.UTF-8", {"dialog", "--calendar", "Quand ?", "0", "0", "1", "3", "2027"},
        "lu ma me je ve sa di", "\r", 0},
    {"DialogTextBoxExit", "C.UTF-8", {"dialog", "--textbox", "LINESFILE", "10", "40"}, "< EXIT >", "\r", 0},
    {"GermanDialogTextBoxExit", "de_DE.UTF-8", {"dialog", "--textbox", "LINESFILE", "10", "40"}, "< VERLASSEN >", "\r", 0},
    {"FrenchDialogTailBoxExit", "fr_FR.UTF-8", {"dialog", "--tailbox", "LINESFILE", "10", "40"}, "< QUITTER >", "\r", 0},
    {"GermanWhiptailNo", "de_DE.UTF-8", {"whiptail", "--yesno", "Weiter?", "10", "40"}, "<Nein>", "\t\r", 1},
    {"FrenchWhiptailCancel", "fr_FR.UTF-8", {"whiptail", "--inputbox", "Nom", "10", "40"}, "<Annuler>", "\t\t\r", 1},
};

class TorvaneLanguageScreen : public TorvaneCommand, public ::testing::WithParamInterface<CLanguageScreenCase> {};

TEST_P(TorvaneLanguageScreen, TheDialogSpeaksTheLanguage)
{
    REQUIRE_LOCALE(GetParam().Lang);
    std::vector<std::string> words;
    std::string input;
    // The table is built before a test has its files, so the placeholders are replaced here.
    // {"view", "-", "<LINESFILE"} leaves "view" and "-" as the command's words and turns the last
    // one into a redirection behind them.
    for (const std::string& word : GetParam().Arguments) {
        if (word == "LINESFILE") {
            words.push_back(writeFile("lines", "apples\npears\n"));
        } else if (word == "<LINESFILE") {
            // This path goes straight into the shell line, so it is quoted here.
            input = " <" + ShellQuoted(writeFile("lines", "apples\npears\n"));
        } else {
            words.push_back(word);
        }
    }
    CPtySession session;
    // LANG and the catalog directory come in through the session's environment, and the unset in
    // the shell line removes the variables that would override LANG. Standard error is discarded
    // so that nothing the command writes there mixes with the screen being searched.
    startShell(session, "unset LANGUAGE LC_ALL LC_MESSAGES; " + torvaneCommand(words) + input + " 2>/dev/null",
        {std::string("LANG=") + GetParam().Lang, std::string("TORVANE_LOCALEDIR=") + TORVANE_BUILD_LOCALE_DIR});
    ASSERT_TRUE(session.WaitForText(GetParam().Shown)) << session.Screen().Dump();
    // The translated text can appear before the dialog is ready for input, so the keys wait until
    // it is blocked in a read.
    ASSERT_TRUE(session.WaitForBlockedRead());
    session.Type(GetParam().Keys);
    // The screen is added to the message because a hotkey that did nothing leaves the dialog
    // standing there.
    EXPECT_EQ(finish(session), GetParam().Status) << session.Screen().Dump();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TorvaneLanguageScreen, ::testing::ValuesIn(screenCases),
    CaseName<CLanguageScreenCase>);

} // namespace
} // namespace TorvaneTest
