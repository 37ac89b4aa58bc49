#include "tests/support/RefusedMappings.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> refusing{false};
std::atomic<int> refused{0};

}  // namespace

// The program's own calls of mmap come here rather than to the C library (a definition of the
// program itself comes before a shared library's); the C library's calls from within (malloc,
// thread stacks) go to its own.
extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd,
                      off_t offset) noexcept {
    if (refusing && (flags & MAP_ANONYMOUS) && (flags & MAP_NORESERVE)) {
        ++refused;
        errno = ENOMEM;
        return MAP_FAILED;
    }
    return reinterpret_cast<void*>(
        syscall(SYS_mmap, address, length, protection, flags, fd, offset));
}

RefusedMappings::RefusedMappings() {
    refused = 0;
    refusing = true;
}

RefusedMappings::~RefusedMappings() {
    refusing = false;
}

int RefusedMappings::Count() const {
    return refused;
}
