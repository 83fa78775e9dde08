/*
 * Loads a list of lines from a file and adds single lines to it by replacing the file whole. An
 * addition takes the lock, reads the lines through the locked descriptor, works out the new list,
 * writes it to a temporary file and renames that over the path; the lock is held until the rename
 * is done. Reading takes no lock, since a rename leaves either the old file or the new one at the
 * path. Errors travel as errno values, with 0 for success.
 */
#include "sources/HistoryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sources/FileContents.h"

namespace Torvane {
namespace Command {
namespace {

// Splits at line feeds; a last line without one still counts, so "a\nb" and "a\nb\n" both give two
// lines. A negative `limit` keeps them all.
std::vector<std::string> linesOf(const Kestrum::CString& bytes, int limit)
{
    std::vector<std::string> lines;
    const char* const text = bytes.Ptr();
    const int size = bytes.Length();
    for (int start = 0; start < size;) {
        const void* found = std::memchr(text + start, '\n', static_cast<std::size_t>(size - start));
        const int end = found != nullptr ? static_cast<int>(static_cast<const char*>(found) - text) : size;
        lines.emplace_back(text + start, static_cast<std::size_t>(end - start));
        start = end + 1;
    }
    if (limit >= 0 && lines.size() > static_cast<std::size_t>(limit)) {
        lines.erase(lines.begin(), lines.end() - limit);
    }
    return lines;
}

// A write may take only part of the bytes, so it goes on from where the last one stopped; on
// false, errno tells why if the system set it.
bool writeAll(int descriptor, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t wrote = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The file at `path`, open and locked: the lock is on the file the path
// names once it is held, not on one a rename replaced while we waited.
int openLocked(const std::string& path, int& error)
{
    for (;;) {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            error = errno;
            return -1;
        }
        int locked;
        do {
            locked = flock(descriptor, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat held;
        struct stat named;
        if (locked != 0 || fstat(descriptor, &held) != 0) {
            error = errno;
            close(descriptor);
            return -1;
        }
        // flock holds the file itself, not its name: after a wait the path may lead to another
        // file, or to none. Only the same device and inode show that the lock guards what the path
        // names.
        if (stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            return descriptor;
        }
        close(descriptor);  // replaced meanwhile: lock the new one
    }
}

// Writes `lines` to a new file beside `path` and renames it over `path`.
int replaceAtomically(const std::string& path, int heldDescriptor, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\n';
    }
    // In the same directory, because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    struct stat held;
    if (fstat(heldDescriptor, &held) == 0) {
        fchmod(descriptor, held.st_mode & 07777);  // the file keeps its permissions; failing that, mkstemp's 0600
    }
    int error = 0;
    if (!writeAll(descriptor, bytes) || fsync(descriptor) != 0) {
        // A write that takes no bytes need not set errno; EIO keeps that from passing for success.
        error = errno != 0 ? errno : EIO;
    }
    if (close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

} // namespace

CHistoryRead ReadHistory(const std::string& path, int limit)
{
    CHistoryRead read;
    const CFileContents contents = ReadWholeFile(path.c_str());
    if (contents.Error == ENOENT) {
        return read;
    }
    read.Error = contents.Error;
    if (read.Error == 0) {
        read.Lines = linesOf(contents.Bytes, limit);
    }
    return read;
}

std::vector<std::string> WithLineAdded(std::vector<std::string> lines, const std::string& line, int limit)
{
    if (!line.empty() && (lines.empty() || lines.back() != line)) {
        lines.push_back(line);
    }
    // Trims even when nothing was added: with a limit of 3, a, b, c and a new d leave b, c, d.
    if (lines.size() > static_cast<std::size_t>(limit)) {
        lines.erase(lines.begin(), lines.end() - limit);
    }
    return lines;
}

int AppendToHistory(const std::string& path, const std::string& line, int limit)
{
    int error = 0;
    const int descriptor = openLocked(path, error);
    if (descriptor < 0) {
        return error;
    }
    const CFileContents contents = ReadToEnd(descriptor);
    error = contents.Error;
    if (error == 0) {
        // -1 takes every line, so the limit is applied once, after the addition.
        error = replaceAtomically(path, descriptor, WithLineAdded(linesOf(contents.Bytes, -1), line, limit));
    }
    close(descriptor);  // and with it the lock, once the new file is in place
    return error;
}

} // namespace Command
} // namespace Torvane
