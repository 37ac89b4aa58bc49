// Lines from an entry template: the template is picked, its lines computed for the voucher's date
// and typed into new rows at the cursor like every generated line.

#include "ledger/templates/TemplateVoucherEntry.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/Message.h"

void CQvzwpzView::OnEntryTemplates() {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase || m_current.region != QLatin1String("TEXT") ||
        doc->UpdateReadOnly())
        return;
    // The template's lines are computed for the voucher's date: it must be valid first.
    const QString problem = doc->CollectVoucherHeader();
    if (!problem.isEmpty()) {
        platform::app::Message(problem, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONEXCLAMATION);
        return;
    }
    const QString& date = doc->m_header.T;
    CVoucherLineArray lines;
    QString fetchFlag;
    bool flagSet = false;
    TemplateVoucherTarget target{date.left(4).toInt(), date.mid(4, 2).toInt(), date.mid(6).toInt(),
                                 [&lines](const VoucherLineRecord& line) { lines.Add(line); },
                                 [&](const QString& flag) {
                                     fetchFlag = flag;
                                     flagSet = true;
                                 }};
    if (!MakeVoucherFromTemplate(*doc->m_pDatabase, target, this)) return;
    if (flagSet) doc->m_header.bz = fetchFlag;
    InsertGeneratedLines(lines);
}
