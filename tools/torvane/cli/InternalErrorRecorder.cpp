#include "cli/InternalErrorRecorder.h"

#include "Kestrum/InternalError.h"

namespace Torvane {
namespace Command {
namespace {

// The framework's handler is a plain function pointer: the record is global.
int lastReportedLine = 0;
Kestrum::TInternalErrorHandler replacedHandler = nullptr;

void recordReport(const wchar_t* /*sourcePath*/, int line)
{
    lastReportedLine = line;
}

} // namespace

CInternalErrorRecorder::CInternalErrorRecorder()
{
    lastReportedLine = 0;
    replacedHandler = Kestrum::SetInternalErrorHandler(recordReport);
}

CInternalErrorRecorder::~CInternalErrorRecorder()
{
    Kestrum::SetInternalErrorHandler(replacedHandler);
}

bool CInternalErrorRecorder::Reported() const
{
    return lastReportedLine != 0;
}

} // namespace Command
} // namespace Torvane
