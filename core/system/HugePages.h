#pragma once
// Memory mapped from the system apart from the heap, in whole huge pages at a huge page's
// boundary, for the large arrays of a calculation run (UninitializedAllocator.h, MappedArena.h).
// The system is asked for huge pages where it gives them on request (transparent huge pages in
// "madvise" mode): the kernel then maps the memory 2 MB at a time as it is first written instead
// of 4 KB, and the many faults of freshly written memory become few. The room is reserved as
// address space only: a page costs memory once it is written. Given back, the memory leaves the
// process at once, whatever the heap holds beside it.
//
//   void* memory = MapHugePages(HugePageBytes(size));   // throws std::bad_alloc
//   ...
//   UnmapHugePages(memory, HugePageBytes(size));

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// `bytes` rounded up to whole huge pages.
constexpr std::size_t HugePageBytes(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// `bytes` (whole huge pages) at a huge page's boundary; throws std::bad_alloc.
inline void* MapHugePages(std::size_t bytes) {
    if (bytes > std::size_t(-1) - kHugePage) throw std::bad_alloc();
    // Mapped a huge page larger than asked, then cut to a huge page's boundary. Without
    // reserving swap for it: room made ahead (reserve) costs no memory until it is written.
    void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
    char* const memory = start + ((kHugePage - at % kHugePage) % kHugePage);
    if (memory > start) munmap(start, std::size_t(memory - start));
    char* const end = start + bytes + kHugePage;
    if (memory + bytes < end) munmap(memory + bytes, std::size_t(end - (memory + bytes)));
    // Only advice: where the system has no huge pages, small ones are mapped as ever.
    madvise(memory, bytes, MADV_HUGEPAGE);
    return memory;
}

inline void UnmapHugePages(void* memory, std::size_t bytes) {
    munmap(memory, bytes);
}
