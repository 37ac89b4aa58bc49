#pragma once
// CZwFaShengEDoc: the balances and turnover table (template 106 of the general ledger, 126 of the
// single-entry ledger). For the accounts below a chosen account (the top of the chart when none
// is chosen), next level or all levels, it shows the opening balance, the debit and credit
// turnover of a date range and the closing balance, in amounts and, for accounts that keep
// quantities or a foreign currency, in quantities and unit prices (or exchange rates) too. The
// balance table is the same document with the closing balance only.
//
// The layout follows the data: the form number is withTurnover + 4 x accountKinds (which auxiliary
// kinds the listed accounts keep), each with its own user-editable layout; the query parameters
// are always saved under form 0. Each row carries five extra cells behind the columns: the name
// (when the name column is hidden), the signed opening and closing amounts and quantities, which
// totals and navigation read instead of the shown texts.

#include <functional>
#include <vector>

#include "core/text/Containers.h"
#include "forms/document/QvDoc.h"

class CQvDataArray;
struct AccountSums;

class CZwFaShengEDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 106;
    // The same document under the single-entry ledger's template.
    static constexpr int kSingleEntryTemplateNo = 126;
    static constexpr int kExtraCells = 5;

    CZwFaShengEDoc() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;
    void BuildDefaultHeadCells(CFormStructure& layout) override;
    void OnCloseDocument() override;

    virtual void FillBalanceRows(const CTextArray& codes, const CTextArray& names,
                                 const std::vector<AccountSums>& sums);
    // The current account into `previous`; false at the top. With apply, the parent becomes the
    // current account.
    virtual bool MoveToParentAccount(QString& previous, bool apply);
    // True when the account has sub-accounts; with apply it becomes the current account.
    virtual bool MoveToSubAccount(const QString& code, bool apply);

    bool IsGeneralLedger() const { return m_nModule != 2; }
    int FormNumber() const { return m_entry.nForm; }
    // The nine saved parameters from the fields.
    void StoreParameters();

    // The query the document runs; tests replace it. Gives false when cancelled.
    using QueryDialog = std::function<bool(CZwFaShengEDoc& document)>;
    static void SetQueryDialog(QueryDialog dialog);

    QString m_accountCode;
    QString m_accountName;
    QString m_startDate;
    QString m_endDate;
    QString m_levelMode = QStringLiteral("1");
    int m_withUnreviewed = 0;
    int m_withOwnAccountRows = 1;
    int m_dropZeroBalance = 0;
    int m_dropZeroTurnover = 0;
    int m_withTurnover = 0;
    int m_accountKinds = 0;
};

// Installs the document and view as the general ledger's template 106 (once at start-up).
void InstallBalancesTable();
