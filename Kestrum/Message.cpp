/*
 * Resolves a message key to its text: an override the host has set, else the default text in the
 * catalog's language, else the key itself. The overrides sit in one map behind one mutex, shared
 * by the two setters and UnicodeStr, so a change shows at the next UnicodeStr call.
 */
#include "Kestrum/Message.h"

#include <map>
#include <mutex>
#include <string>

#include "MessageCatalog.h"
#include "MessageResources.h"

namespace Kestrum {
namespace {

// Texts the host has put in place of the defaults.
struct CMessageOverrides {
    std::mutex Lock;
    std::map<std::wstring, CUnicodeString, std::less<>> Texts;
};

CMessageOverrides& overrides()
{
    static CMessageOverrides instance;  // built on first use, so usable during static initialisation
    return instance;
}

} // namespace

CMessage::CMessage(const wchar_t* messageKey) : key(messageKey) {}

CUnicodeString CMessage::UnicodeStr() const
{
    {
        CMessageOverrides& replaced = overrides();
        std::lock_guard<std::mutex> guard(replaced.Lock);
        const auto found = replaced.Texts.find(std::wstring_view(key.Ptr(), key.Length()));
        if (found != replaced.Texts.end()) {
            // The copy is made under the lock, because a setter may replace or erase the entry
            // once it is released.
            return found->second;
        }
    }
    // Runs after the lock's scope has ended, since the catalog lookup takes a lock of its own.
    const wchar_t* text = FindDefaultMessageText(key.Ptr());
    return text != nullptr ? TranslatedDefault(text) : key;
}

void SetMessageText(const wchar_t* key, const wchar_t* text)
{
    const CUnicodeString replacement(text);
    CMessageOverrides& replaced = overrides();
    std::lock_guard<std::mutex> guard(replaced.Lock);
    replaced.Texts[key != nullptr ? key : L""] = replacement;
}

void ResetMessageText(const wchar_t* key)
{
    CMessageOverrides& replaced = overrides();
    std::lock_guard<std::mutex> guard(replaced.Lock);
    const auto found = replaced.Texts.find(std::wstring_view(key != nullptr ? key : L""));
    if (found != replaced.Texts.end()) {
        replaced.Texts.erase(found);
    }
}

} // namespace Kestrum
