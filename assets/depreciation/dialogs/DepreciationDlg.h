#pragma once
// The monthly depreciation run: dialog 796 "生成会计记账凭证" whose lines come from the fixed-asset
// cards of AST (DepreciationRun.h). For each card the month's (or the card's period's) depreciation
// by its method is a debit on its expense account ZO and a credit on its accumulated-depreciation
// account MO; the base dialog merges lines of one account and side, checks the accounts and stores
// the voucher.
//
//   CDepreciationDlg dialog(database, QStringLiteral("03"));
//   dialog.DoModal();
//
// A card that yields less than 0.01 (no posted cost, not started, life over, fully depreciated)
// adds nothing; with no line at all the base refuses with "未生成有效的会计分录行！", followed by
// each card's reason, so that the user knows what to put right. When other cards are charged,
// "凭证生成完毕！" is followed by the reasons of every card charged nothing or less than its
// method gives, and of every card whose accumulated depreciation rests on a share. Each card's
// credit stays a line of its own: lines merge only within one account, side and memo.

#include <QStringList>

#include "assets/depreciation/Depreciation.h"
#include "shell/makevoucher/MakeVoucherDlg.h"

class CDepreciationDlg : public CMakeVoucherDlg {
    Q_OBJECT

public:
    CDepreciationDlg(platform::db::Database& database, const QString& month);

protected:
    bool FillLines() override;
    QString NoLinesReason() const override { return ShownReasons(); }
    QString SavedNote() const override { return ShownReasons(); }
    QString MergeKey(const VoucherLineRecord& line) const override;

private:
    // The lines of every card due; engine errors reach the caller.
    void FillCardLines();
    // FALSE when the month already has a depreciation voucher and the user wants no second one.
    bool ConfirmAnotherRun();
    // The reasons of the last run, one a line.
    QString ShownReasons() const { return m_reasons.join(u'\n'); }

    platform::db::Database& m_db;
    // One line per card that gave nothing or less than its method gives, from the last run of
    // FillLines.
    QStringList m_reasons;
};

// Fills the Settings opener of command 43714 with the run.
void InstallDepreciation();
