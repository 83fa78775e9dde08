// `view --follow-name`: the lines of the file that a name names now, as
// `tail -F` follows it. Each step first looks whether the name has come to
// name another file (a log rotated and made again, a file replaced by a
// rename); then the file it names now is read from its start, in place of
// the one before. While the name names nothing, the file last read stays.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "sources/FileLineSource.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace Command {

class CNamedFileSource final : public ConsoleTools::CLineSource {
public:
    // Opens the regular file `path` names, as CFileLineSource::OpenLazily.
    int Open(const char* path);

    std::int64_t LineCount() override { return file->LineCount(); }
    // As a followed file's: the total is exact once counted, and the viewer
    // following it looks again all the same (four times a second).
    bool MoreMayCome() override { return file->MoreMayCome(); }
    Kestrum::CUnicodeString Line(std::int64_t index) override { return file->Line(index); }
    ConsoleTools::TLearnStep LearnMore() override;
    void WantLines(std::int64_t count) override { file->WantLines(count); }
    Kestrum::CUnicodeString Notice() override { return file->Notice(); }
    bool LineIsCut(std::int64_t index) override { return file->LineIsCut(index); }
    std::int64_t LineEndByte(std::int64_t index) override { return file->LineEndByte(index); }
    std::int64_t NextLineThatMayShow(const Kestrum::CUnicodeString& text, std::int64_t from, std::int64_t to,
        bool forward) override
    {
        return file->NextLineThatMayShow(text, from, to, forward);
    }
    std::int64_t NextLineThatMayMatch(const ConsoleTools::CLineBytesMatcher& matcher, std::int64_t from,
        std::int64_t to, bool forward, bool& surely) override
    {
        return file->NextLineThatMayMatch(matcher, from, to, forward, surely);
    }

    // -R: each file read keeps its ESC characters (CIndexedLineSource::KeepEscapes).
    void KeepEscapes(bool keep)
    {
        keepsEscapes = keep;
        file->KeepEscapes(keep);
    }

    // Why the file read last failed (an errno value), or 0.
    int Error() const { return file->Error(); }

private:
    // True when the name names a file other than the one read.
    bool nameMoved() const;

    std::string path;
    std::unique_ptr<CFileLineSource> file = std::make_unique<CFileLineSource>();
    dev_t device = 0;
    ino_t inode = 0;
    bool keepsEscapes = false;
};

} // namespace Command
} // namespace Torvane
