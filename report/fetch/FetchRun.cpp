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

void CFetchRun::Pause() {
    for (auto& [key, hold] : m_held) {
        hold.pausedAt = hold.read && hold.read->Held() ? hold.read->Version() : -1;
        hold.read.reset();
    }
}

bool CFetchRun::Resume() {
    if (m_stale) return false;
    for (auto& [key, hold] : m_held) {
        if (!hold.read || !hold.read->Held())
            hold.read = std::make_unique<platform::db::HeldRead>(*hold.database);
        // A connection that held nothing before read whatever was committed at each question:
        // there is no one state to keep.
        if (hold.pausedAt >= 0 && (!hold.read->Held() || hold.read->Version() != hold.pausedAt))
            m_stale = true;
        hold.pausedAt = -1;
    }
    // The caller tells the user before anything else happens: no read may stand meanwhile.
    if (m_stale)
        for (auto& [key, hold] : m_held) hold.read.reset();
    return !m_stale;
}
