#pragma once
// CQvzwpzAllDoc: the voucher summary "记账凭证汇总表" (template 101), the daily control that the
// debits of a set of vouchers equal their credits. The vouchers are chosen in the voucher browser
// (mode 1); their entry lines are added up by account at one level of the chart, one row per
// account with its debit and its credit sum. The view moves down to the sub-accounts of a row's
// account and back up.
//
//   document.m_prefix = "1002";   // rows of 1002's direct sub-accounts; empty: level 1
//   document.FillRows();
//
// Every voucher chosen counts, reviewed or not. The keys reach the query as rows of SysCsTab
// (Cs 2000) inside a transaction that is always rolled back, so none of them is ever stored.

#include "core/data/VoucherRecords.h"
#include "forms/document/QvDoc.h"

class CQvzwpzAllDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 101;
    // Field ids of the columns.
    static constexpr int kCodeField = 2;
    static constexpr int kNameField = 3;
    static constexpr int kDebitField = 20;
    static constexpr int kCreditField = 22;

    CQvzwpzAllDoc() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override { FillRows(); }

    // One line per account code at the level below the prefix and direction, debit before
    // credit, ordered by the new code segment; each with code, F and the sum of MY. Returns their
    // number.
    int LoadSummaryLines(CVoucherLineArray& lines);
    // Reads the summary lines into rows, one per account holding both sums.
    void FillRows();

    // The account code of a row, its name (from the name cell, or the extra cell while the name
    // column is hidden); empty for a row outside the document.
    QString RowCode(int row) const;
    QString RowName(int row) const;
    // The number of chosen vouchers.
    int VoucherCount() const { return int(m_keys.size()) / 7; }

    // The code of the account whose direct sub-accounts are listed, empty for level 1.
    QString m_prefix;
    // The chosen vouchers' 7-character keys as the browser gives them (last selected row first).
    QString m_keys;
};

// Installs the summary document and view as the ledger's template 101 (at start-up).
void InstallVoucherSummary();
