// The framework's message-display interface and the scoped installer that
// makes a handler current.
#pragma once

namespace Kestrum {

class CException;

// Message flags, after the common message-box model: the low four bits choose
// the button set, bits 8 to 11 the default button.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFBUTTON4 = 0x300;
constexpr unsigned MB_DEFMASK = 0xF00;

// Results: the button that answers a message.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

class CMessageHandler {
public:
    virtual ~CMessageHandler();

    // Shows `text` and returns the button that answered it.
    virtual int ShowMessage(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags) = 0;

    // Shows the message; the icon is not drawn by text handlers.
    virtual int ShowMessageWithIcon(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags,
        const wchar_t* icon);

    // Shows the exception's description as a warning with an OK button.
    virtual void ShowWarning(const CException* exception);

    // The default answer of a message with these flags: the default button of
    // its button set. A default button beyond the set falls back to the first.
    //   button set            buttons, in order
    //   MB_OK                 IDOK
    //   MB_OKCANCEL           IDOK, IDCANCEL
    //   MB_ABORTRETRYIGNORE   IDABORT, IDRETRY, IDIGNORE
    //   MB_YESNOCANCEL        IDYES, IDNO, IDCANCEL
    //   MB_YESNO              IDYES, IDNO
    //   MB_RETRYCANCEL        IDRETRY, IDCANCEL
    //   MB_CANCELTRYCONTINUE  IDCANCEL, IDTRYAGAIN, IDCONTINUE
    // An unknown button set answers IDOK.
    static int GetDefaultReturnValue(unsigned flags);
};

// The handler that messages go to now: the thread's own if one is installed
// for this thread, else the process's, else one that writes to standard error.
CMessageHandler& GetCurrentMessageHandler();

// Shows a message through the current handler and returns its answer.
int ShowMessage(const wchar_t* text, const wchar_t* caption = L"", unsigned flags = MB_OK);

// Makes a handler current for the switcher's lifetime and then puts back the
// one it replaced, also when an exception passes.
//   isActive      false: the switcher changes nothing (for handlers used only sometimes)
//   isThreadLocal true: current only on the constructing thread; false: for the whole process
// An interactive dialog passes (handler, true, false).
class CMessageHandlerSwitcher {
public:
    CMessageHandlerSwitcher(CMessageHandler* handler, bool isActive, bool isThreadLocal);
    ~CMessageHandlerSwitcher();

    CMessageHandlerSwitcher(const CMessageHandlerSwitcher&) = delete;
    CMessageHandlerSwitcher& operator=(const CMessageHandlerSwitcher&) = delete;

private:
    bool isActive;
    bool isThreadLocal;
    CMessageHandler* previous;
};

} // namespace Kestrum
