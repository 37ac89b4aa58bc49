#pragma once
// Memory mapped from the system apart from the heap, in whole huge pages at a huge page's
// boundary, for the large arrays of a calculation run (UninitializedAllocator.h, MappedArena.h).
// The system is asked for huge pages where it gives them on request (transparent huge pages in
// "madvise" mode): the kernel then maps the memory 2 MB at a time as it is first written instead
// of 4 KB, and the many faults of freshly written memory become few. The room is reserved as
// address space only: a page costs memory once it is written. Given back, the memory leaves the
// process at once, whatever the heap holds beside it, unless it is kept for the next run (below).
//
//   void* memory = MapHugePages(HugePageBytes(size));   // throws std::bad_alloc
//   ...
//   UnmapHugePages(memory, HugePageBytes(size));

#include <cstddef>

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// `bytes` rounded up to whole huge pages.
constexpr std::size_t HugePageBytes(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// `bytes` (whole huge pages) at a huge page's boundary; throws std::bad_alloc.
void* MapHugePages(std::size_t bytes);
void UnmapHugePages(void* memory, std::size_t bytes);

// Keeping memory for the next calculation run. Each run maps its arrays afresh, and the system
// hands out every fresh page zeroed: at three million posted lines, 360 MB zeroed per run, on the
// thread that first writes each page (a tenth of a run's time on two processors). While keeping
// is on, memory given back stays with the process, and a later mapping of no more room takes it
// again as it is, its pages in place. Memory kept before a run and not taken again during it
// goes at the end of the run, so what is kept never exceeds what one run used. Off (as at the
// start), memory given back leaves the process at once, and turning it off gives back all that
// is kept.
void KeepHugePages(bool keep);
void EndHugePageRun();
