// Installs an internal-error handler that records each report and returns,
// for as long as the object lives; the previous handler comes back after.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Kestrum/InternalError.h"

namespace TorvaneTest {

struct CInternalErrorReport {
    std::wstring SourcePath;
    int Line = 0;

    bool operator==(const CInternalErrorReport& other) const
    {
        return SourcePath == other.SourcePath && Line == other.Line;
    }
};

inline void PrintTo(const CInternalErrorReport& report, std::ostream* out)
{
    *out << std::string(report.SourcePath.begin(), report.SourcePath.end()) << ":" << report.Line;
}

class CRecordedInternalErrors {
public:
    CRecordedInternalErrors() : previous(Kestrum::SetInternalErrorHandler(&record)) { reports().clear(); }
    ~CRecordedInternalErrors() { Kestrum::SetInternalErrorHandler(previous); }
    CRecordedInternalErrors(const CRecordedInternalErrors&) = delete;
    CRecordedInternalErrors& operator=(const CRecordedInternalErrors&) = delete;

    const std::vector<CInternalErrorReport>& Reports() const { return reports(); }

private:
    // The handler is a plain function pointer, so the record lives in static storage.
    static std::vector<CInternalErrorReport>& reports()
    {
        static std::vector<CInternalErrorReport> recorded;
        return recorded;
    }
    static void record(const wchar_t* sourcePath, int line)
    {
        reports().push_back(CInternalErrorReport{sourcePath == nullptr ? L"" : sourcePath, line});
    }

    Kestrum::TInternalErrorHandler previous;
};

} // namespace TorvaneTest
