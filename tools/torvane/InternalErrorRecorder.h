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

    // Forgets what was reported so far.
    void Clear();
    // True when a report came since construction or the last Clear.
    bool Reported() const;
    // The line of the last report (0 when none came).
    int LastLine() const;
};

} // namespace Command
} // namespace Torvane
