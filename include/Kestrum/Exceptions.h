// Exceptions raised by the framework and by the code built on it.
#pragma once

#include <exception>
#include <string>

namespace Kestrum {

// Base of every exception the framework raises.
class CException : public std::exception {
public:
    explicit CException(const char* description);
    const char* what() const noexcept override;

private:
    std::string description;
};

// Raised when an allocation through the framework's allocator fails.
class CMemoryException : public CException {
public:
    CMemoryException();
};

// Raised by the default internal-error handler: a broken invariant at a known place.
class CInternalError : public CException {
public:
    CInternalError(const wchar_t* sourcePath, int line);

    const wchar_t* SourcePath() const noexcept { return sourcePath.c_str(); }
    int Line() const noexcept { return line; }

private:
    std::wstring sourcePath;
    int line;
};

} // namespace Kestrum
