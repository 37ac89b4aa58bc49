#pragma once
// MappedArena: memory for many containers that all go at once, a calculation run's sums above
// all. It is mapped from the system in chunks of huge pages apart from the heap (HugePages.h) and
// handed out one block after the other; a block freed early is not used again, and the chunks go
// back to the system whole when the arena goes. A run's hundreds of thousands of groups, vouchers
// and sums in the heap would fault its memory in 4 KB at a time and leave it, once freed, in
// holes between the blocks the program keeps, where the next run's blocks of other sizes do not
// fit: the heap would grow from run to run, and handing its free memory back to the system after
// each run would make the next fault all of it in again.
//
//   MappedArena arena;
//   std::pmr::vector<Group> groups(&arena);   // the arena must outlive what it holds
//
// For one thread at a time.

#include <cstddef>
#include <memory_resource>
#include <vector>

class MappedArena : public std::pmr::memory_resource {
public:
    MappedArena() = default;
    ~MappedArena() override;
    MappedArena(const MappedArena&) = delete;
    MappedArena& operator=(const MappedArena&) = delete;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    // Nothing: the memory goes when the arena does.
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    struct Chunk {
        void* memory;
        std::size_t bytes;
    };
    std::vector<Chunk> chunks_;
    char* next_ = nullptr;  // the free rest of the last chunk
    char* end_ = nullptr;
};
