// torvane run as whiptail and dialog: links of those names in bin/ of a
// folder of the test's own, which also holds a run's $OUT and $STATUS.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace TorvaneTest {

// A new folder under /tmp into `directory`, with bin/whiptail and
// bin/dialog linked to torvane; a fatal failure when it cannot be made.
inline void MakePeerLinks(std::string& directory)
{
    char pattern[] = "/tmp/torvane-peer-links-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
    ASSERT_EQ(mkdir((directory + "/bin").c_str(), 0700), 0);
    for (const char* program : {"whiptail", "dialog"}) {
        ASSERT_EQ(symlink(TORVANE_COMMAND_PATH, (directory + "/bin/" + program).c_str()), 0);
    }
}

inline void RemovePeerLinks(const std::string& directory)
{
    EXPECT_EQ(std::system(("rm -rf '" + directory + "'").c_str()), 0);
}

// The fixture of a table of cases run against the peers: the links made
// before each case and removed after it.
template <class TCase>
class CPeerLinksTest : public ::testing::TestWithParam<TCase> {
protected:
    void SetUp() override { MakePeerLinks(directory); }
    void TearDown() override { RemovePeerLinks(directory); }

    std::string directory;
};

} // namespace TorvaneTest
