/*
 * Turns a template into typed voucher lines: one dialog picks it, a second computes its lines, and
 * the target's callbacks are reached only after that second dialog was confirmed.
 */
#include "ledger/templates/TemplateVoucherEntry.h"

#include "ledger/templates/EntryTemplateDlg.h"
#include "ledger/templates/TemplateVoucherDlg.h"
#include "platform/app/Message.h"

bool MakeVoucherFromTemplateNumber(platform::db::Database& db, const QString& number,
                                   const TemplateVoucherTarget& target, QWidget* parent) {
    CTemplateVoucherDlg dialog(db, number, target.year, target.month, target.day, parent);
    if (dialog.DoModal() != platform::app::IDOK) return false;
    for (int i = 0; i < dialog.Lines().GetSize(); ++i)
        if (target.typeLine) target.typeLine(dialog.Lines()[i]);
    // Set once, after the lines. Either callback may be empty and is then skipped.
    if (target.setFetchFlag) target.setFetchFlag(QString::number(dialog.Template().bz));
    return true;
}

bool MakeVoucherFromTemplate(platform::db::Database& db, const TemplateVoucherTarget& target,
                             QWidget* parent) {
    CEntryTemplateDlg pick(db, true, parent);
    // Confirming without a chosen template counts as a cancel.
    if (pick.DoModal() != platform::app::IDOK || pick.m_chosen.isEmpty()) return false;
    return MakeVoucherFromTemplateNumber(db, pick.m_chosen, target, parent);
}
