#pragma once
// What a benchmark prints beside its times about the memory of the whole process: the peak of
// its resident memory, what it holds now, and the page faults it has taken (each a first touch
// of fresh memory or a page of a file brought in).

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

// The highest resident memory of the process so far, in MB.
inline double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The resident memory of the process now, in MB.
inline double ResidentMb() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The page faults of the process so far, minor and major.
inline double PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

}  // namespace bench
