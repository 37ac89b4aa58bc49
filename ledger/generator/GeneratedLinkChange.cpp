#include "ledger/generator/GeneratedLinkChange.h"

#include "core/system/MessageSink.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"

GeneratedLinkChange::GeneratedLinkChange(platform::db::Database& year)
    : m_year(year), m_link(LoadVoucherGeneratorLink(year)) {}

GeneratedLinkChange::~GeneratedLinkChange() {
    if (m_locked) m_link->EndLinkChanges(false);
}

bool GeneratedLinkChange::Begin(bool report) {
    if (!m_link) return true;
    if (!m_link->BeginLinkChanges(report)) return false;
    m_locked = true;
    try {
        // Read under the lock: another program may have completed them meanwhile.
        for (const PendingVoucherLink& link : ReadPendingVoucherLinks(m_year)) {
            Make(link);
            m_lastDone = link.id;
        }
    } catch (const platform::db::DbException& error) {
        m_link->EndLinkChanges(false);
        m_locked = false;
        m_lastDone = 0;
        if (report) StopMessage(platform::db::EngineErrorText(error));
        return false;
    }
    return true;
}

bool GeneratedLinkChange::Check(const GeneratedVoucherSource& source, QString& letter) {
    if (source.IsEmpty() || !m_link) return true;
    if (m_link->CheckVoucherLinks(source.kind, source.linkText, letter)) return true;
    letter = QStringLiteral("0");
    // Refused: what Begin completed stays, and the lock goes.
    Commit();
    return false;
}

void GeneratedLinkChange::Record(const PendingVoucherLink& link) {
    if (!m_link) return;
    const qint32 id = RecordPendingVoucherLink(m_year, link);
    if (!m_locked) return;
    Make(link);
    m_lastDone = id;
}

void GeneratedLinkChange::Commit() {
    if (!m_locked) return;
    m_locked = false;
    try {
        m_link->EndLinkChanges(true);
    } catch (const platform::db::DbException&) {
        // Not committed there (readers kept the file too long): rolled back, and the records stay
        // for the next operation to make the changes again.
        m_link->EndLinkChanges(false);
        return;
    }
    if (m_lastDone == 0) return;
    try {
        DeletePendingVoucherLinks(m_year, m_lastDone);
    } catch (const platform::db::DbException&) {
        // The year data file is busy: the records stay and are made again, to the same effect,
        // by the next operation.
    }
}

void GeneratedLinkChange::Make(const PendingVoucherLink& link) {
    switch (link.operation) {
        case PendingVoucherLink::kWrite:
            m_link->WriteVoucherLinks(link.kind, link.linkText, link.month, link.number);
            break;
        case PendingVoucherLink::kMove:
            m_link->UpdateVoucherLinks(link.letter, link.oldMonth, link.oldNumber, link.month,
                                       link.number);
            break;
        case PendingVoucherLink::kClear:
            m_link->ClearVoucherLinks(link.letter, link.month, link.number);
            break;
        default:
            break;
    }
}

void CompletePendingVoucherLinks(platform::db::Database& year) {
    if (ReadPendingVoucherLinks(year).isEmpty()) return;
    GeneratedLinkChange change(year);
    if (change.Begin(false)) change.Commit();
}
