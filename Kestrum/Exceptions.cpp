/*
 * Builds the library's exceptions around one description that what() returns; an internal error's
 * description is composed from its source position before the base class is constructed.
 */
#include "Kestrum/Exceptions.h"

namespace Kestrum {
namespace {

std::string describeInternalError(const wchar_t* sourcePath, int line)
{
    std::string description = "internal error at ";
    for (const wchar_t* c = sourcePath; c != nullptr && *c != 0; ++c) {
        // Source paths are ASCII; anything else is shown as '?'.
        description += (*c > 0 && *c < 0x80) ? static_cast<char>(*c) : '?';
    }
    description += ", line " + std::to_string(line);
    return description;
}

} // namespace

CException::CException(const char* text) : description(text != nullptr ? text : "") {}

const char* CException::what() const noexcept
{
    return description.c_str();
}

CMemoryException::CMemoryException() : CException("out of memory") {}

CInternalError::CInternalError(const wchar_t* path, int lineNumber)
    : CException(describeInternalError(path, lineNumber).c_str()),
      sourcePath(path != nullptr ? path : L""),
      line(lineNumber)
{
}

} // namespace Kestrum
