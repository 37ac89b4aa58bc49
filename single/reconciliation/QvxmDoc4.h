#pragma once
// CQvxmDoc4: the bank reconciliation statement "余额调节表" (template 129 of the single-entry
// ledger), read-only: the own books on the left and the bank on the right, each with date, memo
// and amount. The conditions come from dialog 882 and are kept as the template's eight
// parameters, so the next opening starts with them.

#include "forms/document/QvDoc.h"

class CQvxmDoc4 : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 129;

    CQvxmDoc4() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    void BuildDefaultHeadCells(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;
    // Recomputes the statement with the conditions it was opened with.
    void FillRows();

    QString m_accountCode;
    QString m_accountName;
    QString m_periodText;  // for the "时间" note
    QString m_startDate;   // yyyymmdd
    QString m_endDate;
    double m_otherBalance = 0;
};
