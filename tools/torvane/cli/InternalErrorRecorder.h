// Lets the toolkit's internal-error reports return instead of raising, and
// remembers that one came. Line input reports end of input this way.
#pragma once

namespace Torvane {
namespace Command {

class CInternalErrorRecorder {
public:
    CInternalErrorRecorder();   // installs the recording handler
    ~CInternalErrorRecorder();  // puts back the one it replaced
    CInternalErrorRecorder(const CInternalErrorRecorder&) = delete;
    CInternalErrorRecorder& operator=(const CInternalErrorRecorder&) = delete;

    // True when a report came since construction.
    bool Reported() const;
};

} // namespace Command
} // namespace Torvane
