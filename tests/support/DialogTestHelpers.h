// What the dialogs' tests share: text as UTF-8 for comparisons and failure
// messages, and the terminal's modes compared before and after a dialog.
#pragma once

#include <gtest/gtest.h>

#include <termios.h>

#include <cstring>
#include <string>

#include "Kestrum/String.h"
#include "Kestrum/UnicodeString.h"
#include "KeyTestHelpers.h"

namespace Torvane {
namespace ConsoleTools {

inline std::string Utf8Of(const Kestrum::CUnicodeString& text)
{
    return std::string(Kestrum::CString(text, Kestrum::CP_UTF8).Ptr());
}

inline void ExpectSameModes(const termios& actual, const termios& expected)
{
    EXPECT_EQ(actual.c_iflag, expected.c_iflag);
    EXPECT_EQ(actual.c_oflag, expected.c_oflag);
    EXPECT_EQ(actual.c_cflag, expected.c_cflag);
    EXPECT_EQ(actual.c_lflag, expected.c_lflag);
    EXPECT_EQ(0, std::memcmp(actual.c_cc, expected.c_cc, sizeof(actual.c_cc))) << "control characters differ";
}

} // namespace ConsoleTools
} // namespace Torvane
