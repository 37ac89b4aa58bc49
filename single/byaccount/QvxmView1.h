#pragma once
// CQvxmView1: the grid of entry by account. Only the operator's own rows take typing (other
// operators' rows are grey); of an item carried open from the year before (dark grey) only the
// mark, where "2" ticks it off and anything else opens it again with its own mark; a typed day is
// checked against the month and the year (blue and a beep when it does not fit); quantity, rate and
// amounts are kept consistent; the rate cell of a foreign-currency account fills itself with the
// day's rate; the total row closes with the month-end balance, which, like the column totals,
// leaves the carried items out. "查账" (43111) opens the account's book.

#include <vector>

#include "single/entries/XmEntryView.h"

class CQvxmDoc1;

class CQvxmView1 : public CXmEntryView {
    Q_OBJECT

public:
    static constexpr int kGrey = 0xC0C0C0;
    static constexpr int kCarriedGrey = 0x808080;

    CQvxmView1();

    void SetupLayout() override;
    void GetCellText(int row, int column, const QString& region, QString& text, QString& type,
                     int& editWidth, int& decimals, int forEditing) override;
    bool CanEditCell(int row, int column, const QString& region) override;
    void OnCellEdited(const QString& text, int row, int column, const QString& region) override;
    void OnEnterCell(int row, int column, const QString& region) override;
    void OnLeaveCell(int row, int column, const QString& region) override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    int GetCellTextColor(int column, int row, const QString& region) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    int DrawCellCustom(FormDC& dc, int row, int column, const QString& region) override;
    void AddRowToTotals(int row, std::vector<double>& sums) override;

    void OnAccountBook();

private:
    CQvxmDoc1* Doc() const;
};
