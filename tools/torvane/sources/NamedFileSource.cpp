#include "sources/NamedFileSource.h"

#include <sys/stat.h>

namespace Torvane {
namespace Command {

int CNamedFileSource::Open(const char* named)
{
    path = named;
    auto opened = std::make_unique<CFileLineSource>();
    const int error = opened->OpenLazily(named);
    if (error != 0) {
        return error;
    }
    struct stat held;
    if (stat(named, &held) == 0) {
        device = held.st_dev;
        inode = held.st_ino;
    }
    opened->KeepEscapes(keepsEscapes);
    file = std::move(opened);
    return 0;
}

bool CNamedFileSource::nameMoved() const
{
    struct stat now;
    return stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) && (now.st_dev != device || now.st_ino != inode);
}

ConsoleTools::TLearnStep CNamedFileSource::LearnMore()
{
    if (nameMoved()) {
        // The new file from its start; one that cannot be opened yet is tried at the next step.
        if (Open(path.c_str()) == 0) {
            return ConsoleTools::LS_Learned;
        }
    }
    // At the end of this file the viewer looks again while it follows, and
    // the name may have moved by then.
    return file->LearnMore();
}

} // namespace Command
} // namespace Torvane
