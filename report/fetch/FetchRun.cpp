#include "report/fetch/FetchRun.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>

#include "core/system/HugePages.h"

namespace {

// The runs under way, and the release of the memory kept after the last one that the event loop
// holds (only the latest counts).
std::atomic<int> runs{0};
std::atomic<unsigned> releases{0};
std::atomic<int> keptAfterRunMs{CFetchRun::kKeptAfterRunMs};

void ReleaseLater() {
    const unsigned release = ++releases;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return KeepHugePages(false);
    QTimer::singleShot(keptAfterRunMs.load(), application, [release] {
        if (release == releases && runs == 0) KeepHugePages(false);
    });
}

}  // namespace

CFetchRun::CFetchRun() {
    ++runs;
    KeepHugePages(true);
}

CFetchRun::~CFetchRun() {
    m_held.clear();
    m_parts.clear();
    EndHugePageRun();
    if (--runs == 0) ReleaseLater();
}

void CFetchRun::SetKeptAfterRun(int milliseconds) {
    keptAfterRunMs = milliseconds;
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
