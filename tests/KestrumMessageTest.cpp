// Message texts, message handlers and internal-error reports.

#include <gtest/gtest.h>

#include <string>

#include "Kestrum/Exceptions.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/Message.h"
#include "Kestrum/MessageHandler.h"

using namespace Kestrum;

namespace {

std::wstring text(const CUnicodeString& s)
{
    return std::wstring(s.Ptr(), s.Length());
}

TEST(Message, ToolkitKeysHaveDefaultTexts)
{
    // A key without a text gives the key itself, so a result that differs from the key shows that
    // a default text exists.
    EXPECT_NE(text(CMessage(L"MSG_TORVANE_SCROLLING_TEXT_FOOTER").UnicodeStr()), L"MSG_TORVANE_SCROLLING_TEXT_FOOTER");
    EXPECT_NE(text(CMessage(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE").UnicodeStr()), L"");
}

TEST(Message, UnknownKeyGivesTheKey)
{
    EXPECT_EQ(text(CMessage(L"MSG_NOBODY_HAS_THIS").UnicodeStr()), L"MSG_NOBODY_HAS_THIS");
}

TEST(Message, HostOverrideIsSeenByExistingObjectsAndCanBeUndone)
{
    // The object is made before the override and must still show the new text, so the text is
    // looked up at each call and not kept from construction. The reset matters beyond this test,
    // since the override is not tied to this object.
    const CMessage prompt(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE");
    const std::wstring original = text(prompt.UnicodeStr());
    SetMessageText(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE", L"Taste dr\u00fccken");
    EXPECT_EQ(text(prompt.UnicodeStr()), L"Taste dr\u00fccken");
    ResetMessageText(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE");
    EXPECT_EQ(text(prompt.UnicodeStr()), original);
}

TEST(MessageHandler, DefaultReturnValueFollowsTheButtonSetAndDefaultButton)
{
    // The flags combine a button set with the position of the default button. MB_YESNO with the
    // second button gives IDNO. MB_CANCELTRYCONTINUE has three buttons, so a fourth position falls
    // back to the first, IDCANCEL. An icon flag does not change the answer.
    const struct {
        unsigned flags;
        int expected;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button: the first
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDTRYAGAIN},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON4, IDCANCEL},
        {0xE, IDOK},  // unknown button set
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMessageHandler::GetDefaultReturnValue(c.flags), c.expected) << std::hex << c.flags;
    }
}

// Stands in for a user: it answers with the default button at once and appends each text to one
// string, so a message sent to the wrong handler shows up there.
class CRecordingHandler : public CMessageHandler {
public:
    int ShowMessage(void*, const wchar_t* text, const wchar_t*, unsigned flags) override
    {
        shown += text;
        return GetDefaultReturnValue(flags);
    }
    std::wstring shown;
};

TEST(MessageHandlerSwitcher, NestsAndRestoresAlsoWhenAnExceptionPasses)
{
    CRecordingHandler outer;
    CRecordingHandler inner;
    CMessageHandler* before = &GetCurrentMessageHandler();
    {
        CMessageHandlerSwitcher outerSwitch(&outer, true, false);
        EXPECT_EQ(&GetCurrentMessageHandler(), &outer);
        try {
            CMessageHandlerSwitcher innerSwitch(&inner, true, false);
            EXPECT_EQ(ShowMessage(L"hi", L"", MB_YESNO | MB_DEFBUTTON2), IDNO);
            // Leaving the block by the exception destroys the inner switcher, which must put the
            // outer handler back before the catch block is entered.
            throw CException("passing");
        } catch (const CException&) {
        }
        EXPECT_EQ(&GetCurrentMessageHandler(), &outer);
        {
            // With false as its second argument the switcher does not install its handler, and the
            // outer one stays current.
            CMessageHandlerSwitcher inactive(&inner, false, false);
            EXPECT_EQ(&GetCurrentMessageHandler(), &outer);
        }
    }
    EXPECT_EQ(&GetCurrentMessageHandler(), before);
    EXPECT_EQ(inner.shown, L"hi");
    EXPECT_EQ(outer.shown, L"");
}

TEST(MessageHandler, WarningShowsTheExceptionText)
{
    CRecordingHandler handler;
    const CMessageHandlerSwitcher current(&handler, true, false);
    // The exception holds UTF-8 bytes while the handler gets wide text, so the two bytes of the
    // accented letter must arrive as one character.
    const CException problem("disk full \xc3\xa9");
    GetCurrentMessageHandler().ShowWarning(&problem);
    EXPECT_EQ(handler.shown, L"disk full \u00e9");
}

// The handler is a plain function without a context argument, so what it receives is kept in
// variables at file level.
std::wstring reportedPath;
int reportedLine = 0;

void recordReport(const wchar_t* sourcePath, int line)
{
    reportedPath = sourcePath;
    reportedLine = line;
}

TEST(InternalError, DefaultHandlerRaisesWithThePlace)
{
    try {
        // The default handler throws, so the line after this call is reached only on failure. The
        // path and the line number must come back both as values and in the message.
        GenerateInternalError(0, L"", L"", L"Src/ConsoleTools", 343, 0);
        FAIL() << "no exception";
    } catch (const CInternalError& error) {
        EXPECT_STREQ(error.SourcePath(), L"Src/ConsoleTools");
        EXPECT_EQ(error.Line(), 343);
        EXPECT_STREQ(error.what(), "internal error at Src/ConsoleTools, line 343");
    }
}

TEST(InternalError, InstalledHandlerIsCalledAndNullRestoresTheDefault)
{
    // The handler is shared by the whole process. The previous one is kept and put back at the
    // end, so that later tests do not run with the recorder.
    const TInternalErrorHandler previous = SetInternalErrorHandler(recordReport);
    GenerateInternalError(0, L"", L"", L"Src/ConsoleTools.Unix", 139, 0);
    EXPECT_EQ(reportedPath, L"Src/ConsoleTools.Unix");
    EXPECT_EQ(reportedLine, 139);
    // Each call returns the handler it replaces, so this one gives back the recorder. Null stands
    // for the default handler, which throws again in the next check.
    EXPECT_EQ(SetInternalErrorHandler(nullptr), recordReport);
    EXPECT_THROW(GenerateInternalError(0, L"", L"", L"x", 1, 0), CInternalError);
    SetInternalErrorHandler(previous);
}

} // namespace
