/// \file
/// The framework's message-display interface and the scoped installer that
/// makes a handler current.
#pragma once

namespace Kestrum {

class CException;

/// \name Message flags
/// After the common message-box model: the low four bits choose the button
/// set, bits 4 to 7 the icon, bits 8 to 11 the default button.
/// \{
constexpr unsigned MB_OK = 0x0;                 ///< button set: OK
constexpr unsigned MB_OKCANCEL = 0x1;           ///< button set: OK, Cancel
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;   ///< button set: Abort, Retry, Ignore
constexpr unsigned MB_YESNOCANCEL = 0x3;        ///< button set: Yes, No, Cancel
constexpr unsigned MB_YESNO = 0x4;              ///< button set: Yes, No
constexpr unsigned MB_RETRYCANCEL = 0x5;        ///< button set: Retry, Cancel
constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;  ///< button set: Cancel, Try again, Continue
constexpr unsigned MB_TYPEMASK = 0xF;           ///< the bits of the button set
constexpr unsigned MB_ICONERROR = 0x10;         ///< icon: an error
constexpr unsigned MB_ICONQUESTION = 0x20;      ///< icon: a question
constexpr unsigned MB_ICONWARNING = 0x30;       ///< icon: a warning
constexpr unsigned MB_ICONINFORMATION = 0x40;   ///< icon: information
constexpr unsigned MB_DEFBUTTON1 = 0x000;       ///< the first button is the default
constexpr unsigned MB_DEFBUTTON2 = 0x100;       ///< the second button is the default
constexpr unsigned MB_DEFBUTTON3 = 0x200;       ///< the third button is the default
constexpr unsigned MB_DEFBUTTON4 = 0x300;       ///< the fourth button is the default
constexpr unsigned MB_DEFMASK = 0xF00;          ///< the bits of the default button
/// \}

/// \name Answers
/// The button that answers a message.
/// \{
constexpr int IDOK = 1;         ///< OK
constexpr int IDCANCEL = 2;     ///< Cancel
constexpr int IDABORT = 3;      ///< Abort
constexpr int IDRETRY = 4;      ///< Retry
constexpr int IDIGNORE = 5;     ///< Ignore
constexpr int IDYES = 6;        ///< Yes
constexpr int IDNO = 7;         ///< No
constexpr int IDTRYAGAIN = 10;  ///< Try again
constexpr int IDCONTINUE = 11;  ///< Continue
/// \}

/// Shows messages to the user. The framework calls the current handler
/// (GetCurrentMessageHandler) for every message it is asked to show.
class CMessageHandler {
public:
    virtual ~CMessageHandler();

    /// Shows `text` under `caption` with the buttons, icon and default button
    /// of `flags`, and returns the button that answered it (IDOK, ...).
    /// `window` is the host's parent window, or null; text handlers ignore it.
    virtual int ShowMessage(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags) = 0;

    /// Shows the message as ShowMessage does; the icon is not drawn by text handlers.
    virtual int ShowMessageWithIcon(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags,
        const wchar_t* icon);

    /// Shows the exception's description as a warning with an OK button.
    virtual void ShowWarning(const CException* exception);

    /// The default answer of a message with these flags: the default button
    /// of its button set. A default button beyond the set falls back to the first.
    ///
    /// | button set           | buttons, in order                |
    /// |----------------------|----------------------------------|
    /// | MB_OK                | IDOK                             |
    /// | MB_OKCANCEL          | IDOK, IDCANCEL                   |
    /// | MB_ABORTRETRYIGNORE  | IDABORT, IDRETRY, IDIGNORE       |
    /// | MB_YESNOCANCEL       | IDYES, IDNO, IDCANCEL            |
    /// | MB_YESNO             | IDYES, IDNO                      |
    /// | MB_RETRYCANCEL       | IDRETRY, IDCANCEL                |
    /// | MB_CANCELTRYCONTINUE | IDCANCEL, IDTRYAGAIN, IDCONTINUE |
    ///
    /// An unknown button set answers IDOK.
    static int GetDefaultReturnValue(unsigned flags);
};

/// The handler that messages go to now: the thread's own if one is installed
/// for this thread, else the process's, else one that writes to standard error.
CMessageHandler& GetCurrentMessageHandler();

/// Shows a message through the current handler and returns its answer.
int ShowMessage(const wchar_t* text, const wchar_t* caption = L"", unsigned flags = MB_OK);

/// Makes a handler current for the switcher's lifetime and then puts back the
/// one it replaced, also when an exception passes. The caller keeps owning the
/// handler, which must outlive the switcher.
class CMessageHandlerSwitcher {
public:
    /// Makes `handler` current.
    /// \param handler        the handler to make current
    /// \param isActive       false: the switcher changes nothing (for handlers used only sometimes)
    /// \param isThreadLocal  true: current only on the constructing thread; false: for the whole process
    ///
    /// An interactive dialog passes (handler, true, false).
    CMessageHandlerSwitcher(CMessageHandler* handler, bool isActive, bool isThreadLocal);
    /// Puts back the handler that was current before.
    ~CMessageHandlerSwitcher();

    CMessageHandlerSwitcher(const CMessageHandlerSwitcher&) = delete;
    CMessageHandlerSwitcher& operator=(const CMessageHandlerSwitcher&) = delete;

private:
    bool isActive;
    bool isThreadLocal;
    CMessageHandler* previous;
};

} // namespace Kestrum
