// torvane's own lines (problems, hints) in the user's language. Each is one
// whole English sentence marked with _() where it is used (N_() where it is
// only written down, in a table, and looked up later), found there by
// xgettext's extraction and looked up in the "torvane" catalogs; its values
// are filled in by number, so a translation may put them in any order.
#pragma once

#include <initializer_list>
#include <string>

#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// `english` in the catalogs' language (UTF-8); the English text itself where
// no catalog has it.
const char* _(const char* english);

// Marks a text for the catalogs that is looked up later with _().
constexpr const char* N_(const char* english)
{
    return english;
}

// `english` as the catalogs translate it where `context` says whose it is
// (the same English may read otherwise there); the English text where none has it.
const char* C_(const char* context, const char* english);

// Marks a text of a context for the catalogs that is looked up later with C_().
constexpr const char* NC_(const char*, const char* english)
{
    return english;
}

// `text` with each {1} ... {9} replaced by that value (the first, ...); one
// pass, so a value's own braces stay as they are, as does any other brace.
std::string Filled(const char* text, std::initializer_list<std::string> values);

// A text of the catalogs (UTF-8), filled or not, as a dialog shows it.
Kestrum::CUnicodeString DialogText(const std::string& utf8);

// A dialog's text as UTF-8, to fill in.
std::string Utf8Of(const Kestrum::CUnicodeString& text);

} // namespace Command
} // namespace Torvane
