/// \file
/// Reports of broken invariants.
///
/// A report goes to the installed handler. The default handler raises
/// CInternalError; a handler installed by the host may instead return, and
/// the reporting code is written to go on soundly in that case.
#pragma once

namespace Kestrum {

/// A host's handler of internal-error reports: it may raise, or return.
using TInternalErrorHandler = void (*)(const wchar_t* sourcePath, int line);

/// Installs `handler` for the whole process and returns the one it replaces;
/// null restores the default. Not synchronised with reports on other threads.
TInternalErrorHandler SetInternalErrorHandler(TInternalErrorHandler handler) noexcept;

/// Reports a broken invariant at `sourcePath`:`line` to the installed handler.
/// `type`, the two texts and `flags` are carried for the host's own triage
/// (the toolkit passes 0, two empty texts and 0). May raise; may return.
void GenerateInternalError(int type, const wchar_t* text, const wchar_t* details,
    const wchar_t* sourcePath, int line, int flags);

} // namespace Kestrum
