#include "report/fetch/FetchRun.h"

#include <malloc.h>

CFetchRun::~CFetchRun() {
    const bool read = !m_parts.empty();
    m_held.clear();
    m_parts.clear();
    // A run's parts hold the sums of a whole year file: tens of megabytes in blocks of every
    // size, which the heap keeps once they are freed, between blocks still in use. Each run of a
    // session would add the holes its sizes did not fit to what the process holds; handed back
    // here, the next run starts from what the process held before the first.
    if (read) malloc_trim(0);
}
