#pragma once
// UninitializedAllocator: the allocator of large arrays of plain entries that are sized first and
// filled afterwards, possibly part by part on several threads. A plain std::vector zeroes what
// resize adds, which writes every page of it on the resizing thread; this one leaves the entries
// as they are until they are written.
//
//   std::vector<Line, UninitializedAllocator<Line>> lines;
//   lines.resize(total);                 // nothing written yet
//   ... each thread writes its own range of lines

#include <memory>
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
};
