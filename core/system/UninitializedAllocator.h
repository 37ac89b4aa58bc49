#pragma once
// UninitializedAllocator: the allocator of large arrays of plain entries that are sized first and
// filled afterwards, possibly part by part on several threads. A plain std::vector zeroes what
// resize adds, which writes every page of it on the resizing thread; this one leaves the entries
// as they are until they are written. An array of megabytes also asks for huge pages where the
// system gives them on request (transparent huge pages in "madvise" mode): the kernel then maps
// its memory 2 MB at a time as it is first written instead of 4 KB, and the many faults of a
// freshly filled array become few. Such an array is mapped from the system on its own and given
// back whole when it is freed: taken from the heap, its pages would stay with the process after
// a run, and the next run's arrays of other sizes would be laid beside them.
//
//   std::vector<Line, UninitializedAllocator<Line>> lines;
//   lines.resize(total);                 // nothing written yet
//   ... each thread writes its own range of lines

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };

    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (!Large(n)) return std::allocator<T>::allocate(n);
        if (n > (std::size_t(-1) - kHugePage) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = Bytes(n);
        // Mapped a huge page larger than asked, then cut to a huge page's boundary.
        // Without reserving swap for it: room made ahead (reserve) costs no memory until it is
        // written.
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
        return reinterpret_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t n) {
        if (!Large(n)) return std::allocator<T>::deallocate(memory, n);
        munmap(memory, Bytes(n));
    }

    // Entries made without a value are left unwritten.
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        std::allocator_traits<std::allocator<T>>::construct(static_cast<std::allocator<T>&>(*this),
                                                            at, std::forward<Args>(args)...);
    }

private:
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    // Arrays of two huge pages and more ask for them.
    static bool Large(std::size_t n) { return n >= 2 * kHugePage / sizeof(T); }
    static std::size_t Bytes(std::size_t n) {
        return (n * sizeof(T) + kHugePage - 1) / kHugePage * kHugePage;
    }
};
