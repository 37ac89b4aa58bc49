#include "core/system/HugePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

void* MapFresh(std::size_t bytes) {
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

struct Kept {
    char* memory;
    std::size_t bytes;
    unsigned run;  // the run during which it was given back
};

// Given back and taken again from any thread: the parts of a run are read side by side.
std::mutex keptMutex;
std::vector<Kept> kept;
bool keeping = false;
unsigned run = 0;

}  // namespace

void* MapHugePages(std::size_t bytes) {
    {
        const std::lock_guard lock(keptMutex);
        // The smallest kept mapping that holds the room; its rest goes back (a few at most are
        // kept, the pieces of one run).
        auto best = kept.end();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->bytes >= bytes && (best == kept.end() || it->bytes < best->bytes)) best = it;
        if (best != kept.end()) {
            const Kept found = *best;
            kept.erase(best);
            if (found.bytes > bytes) munmap(found.memory + bytes, found.bytes - bytes);
            return found.memory;
        }
    }
    return MapFresh(bytes);
}

void UnmapHugePages(void* memory, std::size_t bytes) {
    {
        const std::lock_guard lock(keptMutex);
        if (keeping) {
            kept.push_back({static_cast<char*>(memory), bytes, run});
            return;
        }
    }
    munmap(memory, bytes);
}

void KeepHugePages(bool keep) {
    std::vector<Kept> gone;
    {
        const std::lock_guard lock(keptMutex);
        keeping = keep;
        if (!keep) gone.swap(kept);
    }
    for (const Kept& region : gone) munmap(region.memory, region.bytes);
}

void EndHugePageRun() {
    std::vector<Kept> gone;
    {
        const std::lock_guard lock(keptMutex);
        std::vector<Kept> still;
        for (const Kept& region : kept) (region.run == run ? still : gone).push_back(region);
        kept.swap(still);
        ++run;
    }
    for (const Kept& region : gone) munmap(region.memory, region.bytes);
}
