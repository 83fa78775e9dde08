// Reading a whole file, or the rest of a descriptor, in one go.
#pragma once

#include <string>

#include "Kestrum/String.h"

namespace Torvane {
namespace Command {

// The bytes of a file, or why they could not be had.
struct CFileContents {
    Kestrum::CString Bytes;
    int Error = 0;  // an errno value; 0 when Bytes holds the whole file
};

// Reads everything `descriptor` still gives, up to its end.
CFileContents ReadToEnd(int descriptor);

// Opens `path` and reads it whole.
CFileContents ReadWholeFile(const char* path);

// "cannot read 'PATH': REASON", with the path made safe to show.
std::string DescribeReadError(const char* path, int error);

} // namespace Command
} // namespace Torvane
