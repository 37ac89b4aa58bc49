#pragma once
// CXmEntryView: what the grids of the single-entry entry forms (by account, by date) share. A
// total row closes the grid, rows a check refused are blue, the reconciliation mark is drawn as
// words, the rate cell of a foreign-currency row fills itself with the day's rate, and "查账"
// opens an account's book.

#include "forms/view/CForthView.h"

class CXmEntryDoc;
class QAction;

class CXmEntryView : public CForthView {
    Q_OBJECT

public:
    static constexpr int kBlue = 0xFF0000;  // RGB(0, 0, 255) as a colour reference

    // `quantityCell`: the row's extra cell that keeps the typed quantity.
    explicit CXmEntryView(int quantityCell);

    void SetupLayout() override;

protected:
    CXmEntryDoc* EntryDoc() const;
    // Keeps quantity, rate and amounts of the row consistent after an amount cell took `text`.
    void OnAmountEdited(const QString& text, int row, int column);
    // Whether a check marked the cell of the grid's text.
    bool IsFlagged(int row, int column, const QString& region) const;
    // Draws the reconciliation mark of the cell as words.
    void DrawMark(FormDC& dc, int row, int column);
    // Writes the rate of `account` on `date` (yyyymmdd) into the empty rate cell, as if typed.
    void FillRate(int row, int column, const QString& date, const QString& account);
    // The menu entry the form's commands go before, and one entry put there.
    static QAction* CutAction(QMenu& menu);
    static void InsertCommand(QMenu& menu, QAction* before, const QString& text, int id);
    bool IsAccountBookEnabled() const;
    void OpenAccountBook(const QString& code);

private:
    int m_quantityCell;
};
