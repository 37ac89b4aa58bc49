#include "core/system/MappedArena.h"

#include <algorithm>
#include <cstdint>

#include "core/system/HugePages.h"

namespace {

// The first chunk is the smallest the system maps in huge pages; each later one twice the last,
// up to the largest, so that an arena of a few hundred megabytes has few chunks and one of a few
// kilobytes takes little address space. A chunk's pages cost memory once they are written.
constexpr std::size_t kFirstChunk = 2 * kHugePage;
constexpr std::size_t kLargestChunk = 32 * kHugePage;

}  // namespace

MappedArena::~MappedArena() {
    for (const Chunk& chunk : chunks_) UnmapHugePages(chunk.memory, chunk.bytes);
}

void* MappedArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    const auto aligned = [alignment](char* at) {
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(at);
        return at + (alignment - address % alignment) % alignment;
    };
    if (next_ && bytes <= std::size_t(end_ - aligned(next_))) {
        char* const block = aligned(next_);
        next_ = block + bytes;
        return block;
    }
    // A new chunk; a block larger than the next chunk would be has one of its own. Chunks are
    // aligned to a huge page, more than any block asks for.
    const std::size_t grown =
        chunks_.empty() ? kFirstChunk : std::min(2 * chunks_.back().bytes, kLargestChunk);
    const std::size_t size = std::max(grown, HugePageBytes(bytes));
    char* const memory = static_cast<char*>(MapHugePages(size));
    chunks_.push_back({memory, size});
    next_ = memory + bytes;
    end_ = memory + size;
    return memory;
}
