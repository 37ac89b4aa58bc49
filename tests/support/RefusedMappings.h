#pragma once
// A system that has no more memory to map apart from the heap, as for a program that reached its
// address-space limit (ulimit -v): while a RefusedMappings lives, every anonymous mapping made
// without reserving swap fails with ENOMEM, so that the memory of a calculation run (MappedArena,
// UninitializedAllocator: core/system/HugePages.h) is refused with std::bad_alloc. The heap,
// thread stacks and mapped files are left alone: the program still runs and shows its messages.
// The refusal lies beneath every thread of the test program that links it. One at a time.
//
//   RefusedMappings refused;
//   ClickButton(dialog, CReportCalcDlg::kGo);   // the run cannot have its sums
//   EXPECT_GT(refused.Count(), 0);

class RefusedMappings {
public:
    RefusedMappings();
    ~RefusedMappings();
    RefusedMappings(const RefusedMappings&) = delete;
    RefusedMappings& operator=(const RefusedMappings&) = delete;

    // The mappings refused since it began.
    int Count() const;
};
