// The character set of the user's locale, where it is not UTF-8 (a Latin-1
// terminal, say). Scripts there pass arguments, files and items in that set
// and expect results in it: what is shown is decoded from it, a key goes back
// as the bytes given, typed text and messages are written in it. The keys and
// the screen are converted at the terminal's edge by the toolkit
// (Torvane/TerminalCharset.h), which the terminal's set is handed to.
//
// UTF-8 locales, and the C locale's ASCII (where a UTF-8 terminal is the
// usual case and text has always passed as UTF-8), convert nothing.
#pragma once

#include <string>

#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace Command {

// Takes the set of the locale the environment names; once, before any text
// is decoded. An unknown set converts nothing.
void ChooseLocaleCharset();

// The set to convert from and to; null when nothing is converted.
ConsoleTools::CCharsetConverter* LocaleCharset();

// Its name as nl_langinfo gives it, for the terminal; empty when nothing is converted.
const std::string& LocaleCodeset();

// UTF-8 text (a message, a result shown on a terminal) in the locale's set:
// "?" for what it lacks. Unchanged when nothing is converted.
std::string InLocaleCharset(const std::string& utf8);

} // namespace Command
} // namespace Torvane
