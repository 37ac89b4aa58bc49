#pragma once
// The resident memory of the test's process, for tests of what a component gives back to the
// system (a large array freed, an arena gone), and its peak, for tests of what a component takes
// while it works (a file read a block at a time, never whole).
//
//   const double before = ResidentMb();
//   ...
//   EXPECT_LT(ResidentMb(), before + 4);
//
//   ASSERT_TRUE(ResetPeakResident());
//   ...
//   EXPECT_LT(PeakResidentMb(), before + 32);

#include <unistd.h>

#include <cstdio>
#include <cstring>

// In MB.
inline double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The highest resident memory since the process started or ResetPeakResident, in MB.
inline double PeakResidentMb() {
    double peak = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%ld", &kb) == 1)
                peak = double(kb) / 1024.0;
        std::fclose(status);
    }
    return peak;
}

// Brings the peak down to the resident memory of now; FALSE when the system refuses.
inline bool ResetPeakResident() {
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}
