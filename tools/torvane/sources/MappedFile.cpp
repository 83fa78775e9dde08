#include "sources/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace Torvane {
namespace Command {
namespace {

// The mapping's range, for the fault handler: read there, so atomics.
std::atomic<std::uintptr_t> mappedStart{0};
std::atomic<std::uintptr_t> mappedEnd{0};
std::atomic<std::uintptr_t> pageSize{4096};

// Until the terminal guard takes SIGBUS over (and asks CoverTruncatedPage
// itself), a fault in the mapping is covered here; any other SIGBUS gets the
// action found before.
struct sigaction busActionBefore;
std::atomic<bool> busHandlerInstalled{false};

extern "C" void coverOrFault(int signalNumber, siginfo_t* information, void*)
{
    if (CoverTruncatedPage(*information)) {
        return;
    }
    sigaction(signalNumber, &busActionBefore, nullptr);
    raise(signalNumber);
}

void catchBusErrors()
{
    if (busHandlerInstalled.exchange(true)) {
        return;
    }
    struct sigaction action {};
    action.sa_sigaction = coverOrFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(SIGBUS, &action, &busActionBefore);
}

} // namespace

CMappedFile::~CMappedFile()
{
    if (data != nullptr) {
        mappedStart = 0;
        mappedEnd = 0;
        munmap(const_cast<char*>(data), length);
    }
}

bool CMappedFile::Map(int descriptor)
{
    struct stat status {};
    if (data != nullptr || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        return false;
    }
    // Only a file read from its start: what a read would take is the whole file.
    if (lseek(descriptor, 0, SEEK_CUR) != 0) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    // Populated at once: one call maps the cached pages instead of a fault for every few.
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (mapped == MAP_FAILED) {
        return false;
    }
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    catchBusErrors();
    lseek(descriptor, 0, SEEK_END);  // where a read to the end would leave a shared offset
    data = static_cast<const char*>(mapped);
    length = size;
    mappedStart = reinterpret_cast<std::uintptr_t>(mapped);
    mappedEnd = mappedStart + size;
    return true;
}

bool CoverTruncatedPage(const siginfo_t& information)
{
    // Only a fault the kernel raised has an address; raise() and kill() have none.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(information.si_addr);
    if (information.si_code <= 0 || at < mappedStart.load() || at >= mappedEnd.load()) {
        return false;
    }
    // mmap is a plain system call here, safe in a handler as on every Linux and BSD.
    void* page = reinterpret_cast<void*>(at & ~(pageSize.load() - 1));
    return mmap(page, pageSize.load(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED;
}

} // namespace Command
} // namespace Torvane
