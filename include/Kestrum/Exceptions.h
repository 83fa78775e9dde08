/// \file
/// Exceptions raised by the framework and by the code built on it.
#pragma once

#include <exception>
#include <string>

namespace Kestrum {

/// Base of every exception the framework raises.
class CException : public std::exception {
public:
    /// An exception that describes itself with a copy of `description`.
    explicit CException(const char* description);
    /// The description, valid as long as the exception.
    const char* what() const noexcept override;

private:
    std::string description;
};

/// Raised when an allocation through the framework's allocator fails.
class CMemoryException : public CException {
public:
    /// An exception that says that memory ran out.
    CMemoryException();
};

/// Raised by the default internal-error handler: a broken invariant at a known place.
class CInternalError : public CException {
public:
    /// The report of a broken invariant at `sourcePath`:`line`; the path is copied.
    CInternalError(const wchar_t* sourcePath, int line);

    /// The source path that the report named, valid as long as the exception.
    const wchar_t* SourcePath() const noexcept { return sourcePath.c_str(); }
    /// The line that the report named.
    int Line() const noexcept { return line; }

private:
    std::wstring sourcePath;
    int line;
};

} // namespace Kestrum
