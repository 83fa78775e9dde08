/*
 * Finds the message handler for the calling thread and sends messages to it. The thread's own
 * handler wins over the process-wide one, and a standard error writer serves when both are null.
 * CMessageHandlerSwitcher installs a handler for its lifetime and puts the previous one back, so
 * switchers of the same kind must end in reverse order of their creation. Handlers are held as
 * plain pointers and must outlive their installation.
 */
#include "Kestrum/MessageHandler.h"

#include <atomic>
#include <cstdio>

#include "Kestrum/Exceptions.h"
#include "Kestrum/String.h"

namespace Kestrum {
namespace {

// Used when no handler is current: writes the message to standard error.
class CStandardErrorMessageHandler : public CMessageHandler {
public:
    int ShowMessage(void* /*window*/, const wchar_t* text, const wchar_t* /*caption*/, unsigned flags) override
    {
        const CString encoded(text, CP_UTF8);
        std::fprintf(stderr, "%s\n", encoded.Ptr());
        return GetDefaultReturnValue(flags);
    }
};

std::atomic<CMessageHandler*> processHandler{nullptr};
thread_local CMessageHandler* threadHandler = nullptr;


} // namespace

CMessageHandler::~CMessageHandler() = default;

int CMessageHandler::ShowMessageWithIcon(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags,
    const wchar_t* /*icon*/)
{
    return ShowMessage(window, text, caption, flags);
}

void CMessageHandler::ShowWarning(const CException* exception)
{
    const char* description = exception != nullptr ? exception->what() : "";
    const CUnicodeString text = CString(description).CreateUnicodeString(CP_UTF8);
    ShowMessage(nullptr, text.Ptr(), L"Warning", MB_OK | MB_ICONWARNING);
}

int CMessageHandler::GetDefaultReturnValue(unsigned flags)
{
    static const int buttonSets[][3] = {
        {IDOK, 0, 0},                       // MB_OK
        {IDOK, IDCANCEL, 0},                // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},       // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},            // MB_YESNOCANCEL
        {IDYES, IDNO, 0},                   // MB_YESNO
        {IDRETRY, IDCANCEL, 0},             // MB_RETRYCANCEL
        {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, // MB_CANCELTRYCONTINUE
    };
    const unsigned set = flags & MB_TYPEMASK;
    // The mask admits values up to 15, but the table has seven rows.
    if (set >= sizeof(buttonSets) / sizeof(buttonSets[0])) {
        return IDOK;
    }
    // The default-button field becomes an index from 0: MB_YESNO | MB_DEFBUTTON2 gives 1 and so
    // IDNO. MB_DEFBUTTON3 with MB_YESNO meets the 0 filler and falls back to the first button,
    // IDYES.
    const unsigned button = (flags & MB_DEFMASK) >> 8;
    if (button < 3 && buttonSets[set][button] != 0) {
        return buttonSets[set][button];
    }
    return buttonSets[set][0];
}

CMessageHandler& GetCurrentMessageHandler()
{
    static CStandardErrorMessageHandler fallback;
    if (threadHandler != nullptr) {
        return *threadHandler;
    }
    CMessageHandler* current = processHandler.load();
    return current != nullptr ? *current : fallback;
}

int ShowMessage(const wchar_t* text, const wchar_t* caption, unsigned flags)
{
    return GetCurrentMessageHandler().ShowMessage(nullptr, text != nullptr ? text : L"",
        caption != nullptr ? caption : L"", flags);
}

CMessageHandlerSwitcher::CMessageHandlerSwitcher(CMessageHandler* handler, bool active, bool threadLocal)
    : isActive(active), isThreadLocal(threadLocal), previous(nullptr)
{
    if (!isActive) {
        return;
    }
    if (isThreadLocal) {
        previous = threadHandler;
        // A null handler here uncovers the process-wide handler for this thread; it does not
        // silence messages.
        threadHandler = handler;
    } else {
        previous = processHandler.exchange(handler);
    }
}

// A thread-local switcher must be destroyed on the thread that created it, since threadHandler is
// a different variable on each thread.
CMessageHandlerSwitcher::~CMessageHandlerSwitcher()
{
    if (!isActive) {
        return;
    }
    if (isThreadLocal) {
        threadHandler = previous;
    } else {
        processHandler.store(previous);
    }
}

} // namespace Kestrum
