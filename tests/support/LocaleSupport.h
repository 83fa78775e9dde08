// Tests that need a locale of the machine (de_DE.UTF-8, de_DE.ISO-8859-1):
// .ci/run and ./quickstart generate them. Without one a test is skipped on a
// developer's machine and fails in CI (CI=true), where every check must run.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace TorvaneTest {

inline bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

// True when the locale exists here.
inline bool LocaleAvailable(const char* name)
{
    const char* saved = std::setlocale(LC_MESSAGES, nullptr);
    const std::string before = saved != nullptr ? saved : "C";
    const bool available = std::setlocale(LC_MESSAGES, name) != nullptr;
    std::setlocale(LC_MESSAGES, before.c_str());
    return available;
}

#define REQUIRE_LOCALE(name)                                                                         \
    do {                                                                                             \
        if (!::TorvaneTest::LocaleAvailable(name)) {                                                 \
            if (::TorvaneTest::InCi()) {                                                             \
                FAIL() << "the locale " << (name) << " is not generated (localedef)";                \
            }                                                                                        \
            GTEST_SKIP() << "the locale " << (name) << " is not generated here";                     \
        }                                                                                            \
    } while (false)

} // namespace TorvaneTest
