#pragma once
// UninitializedAllocator: the allocator of large arrays of plain entries that are sized first and
// filled afterwards, possibly part by part on several threads. A plain std::vector zeroes what
// resize adds, which writes every page of it on the resizing thread; this one leaves the entries
// as they are until they are written. An array of megabytes is mapped from the system on its own
// in huge pages (HugePages.h) and given back whole when it is freed: taken from the heap, its
// pages would stay with the process after a run, and the next run's arrays of other sizes would
// be laid beside them.
//
//   std::vector<Line, UninitializedAllocator<Line>> lines;
//   lines.resize(total);                 // nothing written yet
//   ... each thread writes its own range of lines

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "core/system/HugePages.h"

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
        return static_cast<T*>(MapHugePages(Bytes(n)));
    }
    void deallocate(T* memory, std::size_t n) {
        if (!Large(n)) return std::allocator<T>::deallocate(memory, n);
        UnmapHugePages(memory, Bytes(n));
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
    // Arrays of half a huge page and more are mapped in huge pages: a part's line numbers at a
    // quarter of a million lines take almost one, which the heap would fault in 4 KB at a time
    // (and, the array freed at its top, hand back to the system to fault in again next run).
    static bool Large(std::size_t n) { return n >= kHugePage / 2 / sizeof(T); }
    static std::size_t Bytes(std::size_t n) { return HugePageBytes(n * sizeof(T)); }
};
