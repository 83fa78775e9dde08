// Reading a directory for the file picker.

#include "DirectoryListing.h"

#include "Torvane/TaskDialogs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace Torvane {
namespace ConsoleTools {
namespace {

// Closes the directory on every way out.
class CDirectoryHandle {
public:
    explicit CDirectoryHandle(DIR* handle) : handle(handle) {}
    ~CDirectoryHandle()
    {
        if (handle != nullptr) {
            closedir(handle);
        }
    }
    CDirectoryHandle(const CDirectoryHandle&) = delete;
    CDirectoryHandle& operator=(const CDirectoryHandle&) = delete;
    DIR* Get() const { return handle; }

private:
    DIR* handle;
};

// Flag 0 makes fstatat follow the link. A link with a missing target fails here and so counts as
// no directory.
bool isDirectoryTarget(int directory, const char* name)
{
    struct stat target {};
    return fstatat(directory, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

} // namespace

bool CDirectoryListing::Read(const std::string& directoryPath, bool directoriesOnly, int& error)
{
    CDirectoryHandle handle(opendir(directoryPath.c_str()));
    if (handle.Get() == nullptr) {
        error = errno;
        return false;
    }
    const int descriptor = dirfd(handle.Get());
    std::vector<CDirectoryEntry> read;
    // readdir returns null both at the end and on an error; errno, cleared beforehand, tells the
    // two apart after the loop.
    errno = 0;
    while (const dirent* found = readdir(handle.Get())) {
        const std::string name = found->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        CDirectoryEntry entry;
        entry.Name = name;
        entry.Hidden = name[0] == '.';
        unsigned char type = found->d_type;
        // Some file systems do not report a type, so it is asked for without following links. Only
        // directory and link matter below, hence DT_REG for whatever else is found.
        if (type == DT_UNKNOWN) {
            struct stat status {};
            type = fstatat(descriptor, found->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ? DT_UNKNOWN
                : S_ISDIR(status.st_mode)                                                   ? DT_DIR
                : S_ISLNK(status.st_mode)                                                   ? DT_LNK
                                                                                            : DT_REG;
        }
        entry.Link = type == DT_LNK;
        // A link is a directory when its target is one: only links are looked at now.
        entry.Directory = type == DT_DIR || (entry.Link && isDirectoryTarget(descriptor, found->d_name));
        if (!directoriesOnly || entry.Directory) {
            read.push_back(std::move(entry));
        }
        // The calls above may have left errno set, for instance on a broken link, and that would
        // pass for a readdir error.
        errno = 0;
    }
    if (errno != 0) {
        error = errno;
        return false;
    }
    // Names compare by byte, so capitals come before small letters: directory b and files a and Z
    // sort as b, Z, a.
    std::sort(read.begin(), read.end(), [](const CDirectoryEntry& left, const CDirectoryEntry& right) {
        return left.Directory != right.Directory ? left.Directory : left.Name < right.Name;
    });
    // The members change only after a complete read, so a failed one leaves the earlier listing as
    // it was.
    entries = std::move(read);
    path = directoryPath;
    shown.clear();
    ShowHidden(false);
    error = 0;
    return true;
}

// Rebuilds shown as positions in entries, in the same order. An index taken before this call may
// mean another entry afterwards, so a caller that keeps a selection must find it again by name.
void CDirectoryListing::ShowHidden(bool show)
{
    shown.clear();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (show || !entries[static_cast<std::size_t>(i)].Hidden) {
            shown.push_back(i);
        }
    }
}

// index must be from 0 to Count() - 1; it is not checked. The reference points into entries and
// does not outlast the next successful Read.
CDirectoryEntry& CDirectoryListing::Entry(int index)
{
    CDirectoryEntry& entry = entries[static_cast<std::size_t>(shown[static_cast<std::size_t>(index)])];
    if (!entry.Looked) {
        lookUp(entry);
    }
    return entry;
}

void CDirectoryListing::lookUp(CDirectoryEntry& entry) const
{
    // Set before the calls that can fail, so a failed lookup is not repeated at each use.
    entry.Looked = true;
    const std::string full = JoinPath(path, entry.Name);
    struct stat status {};
    if (lstat(full.c_str(), &status) != 0) {
        entry.Gone = true;  // removed since the directory was read
        return;
    }
    // lstat described the link itself; this second call overwrites status with the target, so a
    // link shows its target's size and date.
    if (entry.Link && stat(full.c_str(), &status) != 0) {
        entry.Broken = true;
        return;
    }
    entry.Size = status.st_size;
    entry.Modified = status.st_mtime;
}

// Searches shown and returns a position there, not in entries, so a hidden entry left out of shown
// gives -1.
int CDirectoryListing::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (entries[static_cast<std::size_t>(shown[i])].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// "/" and "etc" give "/etc"; "/home" and "a" give "/home/a".
std::string JoinPath(const std::string& directory, const std::string& name)
{
    return !directory.empty() && directory.back() == '/' ? directory + name : directory + "/" + name;
}

// "/home/a" gives "/home" and the name "a"; "/a" gives "/" and "a". The path should not end in a
// slash: "/home/" would give "/home" with an empty name.
std::string ParentPath(const std::string& path, std::string& name)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path == "/") {
        name.clear();
        return "/";
    }
    name = path.substr(slash + 1);
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool ListDirectory(const Kestrum::CString& directory, bool directoriesOnly, bool showHidden,
    Kestrum::CArray<CDirectoryName>& names, int& error)
{
    // Emptied first, so that a failed read does not leave the caller with names from an earlier
    // call.
    names = Kestrum::CArray<CDirectoryName>();
    CDirectoryListing listing;
    if (!listing.Read(std::string(directory.Ptr(), static_cast<std::size_t>(directory.Length())), directoriesOnly,
            error)) {
        return false;
    }
    // Must follow Read, which goes back to leaving hidden entries out.
    listing.ShowHidden(showHidden);
    for (int i = 0; i < listing.Count(); ++i) {
        const CDirectoryEntry& entry = listing.Entry(i);
        CDirectoryName name;
        name.Name = Kestrum::CString(entry.Name.data(), static_cast<int>(entry.Name.size()));
        name.Directory = entry.Directory;
        name.Link = entry.Link;
        names.Add(name);
    }
    return true;
}

} // namespace ConsoleTools
} // namespace Torvane
