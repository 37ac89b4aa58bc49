#pragma once
// CZwSubtPrnDoc: the account list "账户目录表" (template 109 of the general ledger, 130 of the
// single-entry ledger): the chart below an account (the whole chart when none is chosen) with
// each account's code, indented name and level and its auxiliary settings: "多栏" for a
// multi-column account, the side of a sub-account in its parent's multi-column book, quantity or
// foreign-currency accounting. The view steps into sub-accounts and back; the account left
// is the document's one saved parameter, so the next opening starts there.

#include "forms/document/QvDoc.h"

class CZwSubtPrnDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 109;
    // The same document under the single-entry ledger's template.
    static constexpr int kSingleEntryTemplateNo = 130;

    CZwSubtPrnDoc() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    void BuildDefaultHeadCells(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;

    bool IsGeneralLedger() const { return m_nModule != 2; }
    // True when the account has sub-accounts.
    bool HasSubAccounts(const QString& code);
    // Makes the code the listed account and its saved parameter.
    void SetAccountCode(const QString& code);

    QString m_accountCode;
};

// Installs the document and view as the general ledger's template 109 (once at start-up).
void InstallAccountList();
