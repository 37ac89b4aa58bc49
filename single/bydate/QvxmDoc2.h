#pragma once
// CQvxmDoc2: entry by date "按日期录入" (template 121 of the single-entry ledger). One document
// holds the logged-in operator's rows of one date over all accounts, like a daily journal: memo,
// account code and name, quantity (or foreign amount) and rate (or price) while some row's
// account has auxiliary accounting, debit, credit and the reconciliation mark. The previous-day
// and next-day commands move it through the business year.
//
// Saving never drops a row in silence: when any non-empty row fails its checks (a missing or
// parent account, a sign mismatch) the rows are reported in the information box, nothing is
// written and the document stays modified.
//
// Every row carries three cells after the shown ones: the account name while the name column is
// hidden, the account's kind ("0", "1" quantity, "2" foreign currency) and the quantity text.

#include "single/entries/XmEntryDoc.h"

class CQvxmDoc2 : public CXmEntryDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 121;
    static constexpr int kMemoField = 1;
    static constexpr int kCodeField = 2;
    static constexpr int kNameField = 3;
    static constexpr int kMarkField = 4;
    static constexpr int kNameCell = 0;
    static constexpr int kKindCell = 1;
    static constexpr int kQuantityCell = 2;

    CQvxmDoc2() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;
    bool SaveRows(int saveAs) override;
    bool GetSavePrompt(QString& question) override;

    QString Extra(int row, int cell) const;
    void SetExtra(int row, int cell, const QString& text);
    // Looks the code up in the chart: the number of accounts in its subtree (1 for a
    // lowest-level account), its full name, kind and level names.
    int LookUp(const QString& code, QString& fullName, QString& kind,
               QStringList* levelNames = nullptr) const;
    // Writes the account's name and kind into the row and marks its code cell; true when the
    // code is empty or one lowest-level account.
    bool ApplyAccount(int row);
    bool HasQuantityOrCurrencyRow() const;
    // Rebuilds the layout with or without the quantity and rate columns, keeping the rows.
    void SwitchColumns(bool shown);
    // The rows as the save would store them, reported when `report`; the number of non-empty
    // rows that failed (their count of counted problems in `counted`).
    int CollectRows(PxRowArray& rows, bool report, int* counted = nullptr) override;
    // The date moved by one day (`forward`); empty when it leaves the business year or the
    // file cannot be read.
    QString NeighbourDate(bool forward) const;
    // Takes the date and loads its rows.
    void MoveToDate(const QString& date);

    QString m_date;  // yyyymmdd
    QString m_title;
    int m_columnFlag = 0;
    bool m_saveTried = false;

protected:
    void OnSaveStarted() override;

private:
    void FillRows(const PxRowArray& rows, const QStringList& marks = {});
};
