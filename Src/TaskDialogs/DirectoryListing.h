// The entries of one directory for the file picker: read once, directories
// first, each name as bytes; sizes, dates and link targets looked up only
// for the entries shown, so that 100,000 entries show at once.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

namespace Torvane {
namespace ConsoleTools {

struct CDirectoryEntry {
    std::string Name;        // as the directory holds it, any bytes
    bool Directory = false;  // a directory, or a link to one
    bool Link = false;
    bool Hidden = false;     // starts with "."
    // Looked up when first shown:
    bool Looked = false;
    bool Broken = false;     // a link whose target is not there
    bool Gone = false;       // no longer in the directory
    off_t Size = 0;
    time_t Modified = 0;
};

class CDirectoryListing {
public:
    // Reads `path`; false with errno's value in `error` when it cannot be read.
    bool Read(const std::string& path, bool directoriesOnly, int& error);

    // The entries shown: with or without the hidden ones.
    void ShowHidden(bool show);
    int Count() const { return static_cast<int>(shown.size()); }
    CDirectoryEntry& Entry(int index);  // looked up (size, date) on first use
    const std::string& Name(int index) const
    {
        return entries[static_cast<std::size_t>(shown[static_cast<std::size_t>(index)])].Name;
    }
    // The index of the entry named `name` among those shown; -1 when none is.
    int IndexOf(const std::string& name) const;
    const std::string& Path() const { return path; }

private:
    void lookUp(CDirectoryEntry& entry) const;

    std::string path;
    std::vector<CDirectoryEntry> entries;  // directories first, then by name in byte order
    std::vector<int> shown;
};

// `directory` and `name` joined with one "/".
std::string JoinPath(const std::string& directory, const std::string& name);

// The directory above `path` ("/" above itself), and the name `path` has in it.
std::string ParentPath(const std::string& path, std::string& name);

} // namespace ConsoleTools
} // namespace Torvane
