#include "report/fetch/FetchRun.h"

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
