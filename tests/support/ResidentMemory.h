#pragma once
// The resident memory of the test's process, for tests of what a component gives back to the
// system (a large array freed, an arena gone).
//
//   const double before = ResidentMb();
//   ...
//   EXPECT_LT(ResidentMb(), before + 4);

#include <unistd.h>

#include <cstdio>

// In MB.
inline double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
