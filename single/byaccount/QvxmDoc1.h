#pragma once
// CQvxmDoc1: entry by account "按户数据录入" (template 120 of the single-entry ledger). One
// document holds one account's rows of one month, like a page of a cash book: day, memo,
// quantity (or foreign amount) and rate (or price) for accounts with auxiliary accounting, debit,
// credit and the reconciliation mark. Rows of other operators are shown but never edited or
// saved again.
//
// Saving never drops a row in silence: when any non-empty row of the operator fails its checks
// (a sign mismatch, a day outside the month or the year) the rows are reported in the
// information box, nothing is written and the document stays modified.
//
// The page of the year's first month starts with the items the account carries open from the
// year before (single/carried/CarriedItems.h), grey, each with the date it was recorded before its
// memo: only their marks change here ("2" ticks an item off against the bank's statement, anything
// else opens it again), the save writes the marks changed with the rows, each to the item the page
// read wherever the year end, run again meanwhile, has put it (an item no longer carried refuses
// the save and says which), and neither the month-end balance nor the page's totals count them.
//
// Every row carries three cells after the shown ones: the quantity text, the operator who owns
// the row when that is not the logged-in operator (empty for the operator's own rows), and the
// place of a carried item among the page's, from 1 (empty for the month's rows).

#include "single/entries/XmEntryDoc.h"

class CQvxmDoc1 : public CXmEntryDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 120;
    static constexpr int kDayField = 1;
    static constexpr int kMemoField = 2;
    static constexpr int kMarkField = 3;
    static constexpr int kQuantityCell = 0;
    static constexpr int kOwnerCell = 1;
    static constexpr int kCarriedCell = 2;

    CQvxmDoc1() = default;

    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool QueryConditions(int openMode) override;
    void OnNewContent() override;
    void LoadRows() override;
    bool SaveRows(int saveAs) override;
    bool GetSavePrompt(QString& question) override;

    QString Owner(int row) const;
    // The place of the carried item the row shows among the page's, from 1; 0 for a row of the
    // month.
    int CarriedItemOf(int row) const;
    // What the carried item of the row becomes when `typed` is put into its mark.
    QString CarriedMarkFor(int row, const QString& typed) const;
    // Whether the day text gives a date of the document's month inside the business year.
    bool IsValidDay(const QString& day) const;
    // "月初：..." and "月末：..." as the notes show them; the month end counts every row of the
    // month, of every operator (the carried items are no rows of the month).
    QString OpeningText() const;
    QString MonthEndText() const;
    static QString BalanceText(const QString& lead, double balance);

    // The operator's rows as the save would store them, reported in the information box when
    // `report`; the number of non-empty rows that failed (counted problems and invalid days).
    int CollectRows(PxRowArray& rows, bool report, int* counted = nullptr) override;

    QString m_account;
    QString m_accountName;
    QString m_auxText;
    int m_auxKind = 0;
    QString m_month;  // yyyymm
    double m_opening = 0;

private:
    // A carried item of the page whose mark the rows changed: its place in m_carried, its mark.
    struct CarriedChange {
        size_t item = 0;
        QString mark;
    };

    void ReadAccount();
    std::vector<CarriedChange> CarriedChanges() const;

    // The carried items of the page as they were read or saved last.
    std::vector<CarriedItem> m_carried;
};
