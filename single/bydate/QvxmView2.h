#pragma once
// CQvxmView2: the grid of entry by date. A typed code is looked up at once (its name, its kind,
// blue and a beep when it is not one lowest-level account); entering a code or name cell tells
// the account in the information box; leaving a code cell shows or hides the quantity and rate
// columns as the rows' accounts need them; the rate cell of a foreign-currency row fills itself
// with the day's rate. "上一天" (43012) and "下一天" (43013) move through the business year,
// asking first to save; "查账" (43111) opens the row's account book.

#include "single/entries/XmEntryView.h"

class CQvxmDoc2;

class CQvxmView2 : public CXmEntryView {
    Q_OBJECT

public:
    CQvxmView2();

    bool CanEditCell(int row, int column, const QString& region) override;
    void OnCellEdited(const QString& text, int row, int column, const QString& region) override;
    void OnEnterCell(int row, int column, const QString& region) override;
    void OnLeaveCell(int row, int column, const QString& region) override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    int GetCellTextColor(int column, int row, const QString& region) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    int DrawCellCustom(FormDC& dc, int row, int column, const QString& region) override;
    // Enter on a code that is not one lowest-level account opens the account catalogue.
    int LookupCurrentCell() override;

    void OnAccountBook();
    // On a code cell of an editable document: choose an account into it; elsewhere: browse and
    // edit the chart.
    void OnAccounts();
    void MoveDay(bool forward);
    void ShowAccountInfo(int row);

private:
    CQvxmDoc2* Doc() const;
    void Relayout();
    bool OnEditableCodeCell() const;
};
