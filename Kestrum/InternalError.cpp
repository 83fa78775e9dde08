/*
 * Routes a reported internal error to one process-wide handler, or throws CInternalError when none
 * is installed.
 */
#include "Kestrum/InternalError.h"

#include <atomic>

#include "Kestrum/Exceptions.h"

namespace Kestrum {
namespace {

std::atomic<TInternalErrorHandler> installedHandler{nullptr};

} // namespace

TInternalErrorHandler SetInternalErrorHandler(TInternalErrorHandler handler) noexcept
{
    return installedHandler.exchange(handler);
}

void GenerateInternalError(int /*type*/, const wchar_t* /*text*/, const wchar_t* /*details*/,
    const wchar_t* sourcePath, int line, int /*flags*/)
{
    // A handler that returns makes this function return too, so callers need a fallback after the
    // call, as getColorCode has.
    if (TInternalErrorHandler handler = installedHandler.load()) {
        handler(sourcePath, line);
        return;
    }
    throw CInternalError(sourcePath, line);
}

} // namespace Kestrum
