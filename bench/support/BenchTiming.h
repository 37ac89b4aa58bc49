#pragma once
// What every benchmark measures with: processor time of the thread or the process, and the median
// of several runs (each figure a benchmark prints is a median, so that one disturbed run does not
// make the figure).

#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor time of the calling thread, for work that runs on it alone.
inline double ThreadSeconds() {
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

// Processor time of the whole process, for work that may use the engine's or Qt's threads.
inline double ProcessSeconds() {
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
