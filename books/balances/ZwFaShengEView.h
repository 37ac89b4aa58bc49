#pragma once
// CZwFaShengEView: the grid of the balances and turnover table. It goes down into the
// sub-accounts of a row (43013 "子目余额") and back up (43012 "后退"), changes the listing
// options from its context menu and refreshes, each time reloading the rows and, when the form
// number changed with the data, the layout and print style of the new form. Its total row sums
// the signed amounts the rows carry in their extra cells and shows the total's own direction;
// in the turnover layouts, whose name column is hidden, the code column shows the names.

#include "books/BooksCommands.h"
#include "books/common/AccountLevelItems.h"
#include "forms/view/CForthView.h"
#include "ui/frames/CommandIds.h"

class CZwFaShengEDoc;

class CZwFaShengEView : public CForthView {
    Q_OBJECT

public:
    CZwFaShengEView();

    void SetupLayout() override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    int DrawCellCustom(FormDC& dc, int row, int column, const QString& region) override;
    void AddRowToTotals(int row, std::vector<double>& sums) override;
    void DrawTotalRowValues(const QStringList& texts, FormDC& dc) override;

    // The total row's texts per shown column as drawn: the signed sums, the direction words
    // and the amounts made positive.
    QStringList TotalRowTexts(const QStringList& sums);

    void OnSubAccounts();
    void OnBack();
    // Reloads the rows and lays the grid out again, the current row kept (or `row` when not -1).
    void Reload(int row = -1);
    int CurrentRow() const { return m_current.row; }

private:
    CZwFaShengEDoc* Doc() const;
    bool IsOnCodeOfTextRow() const;
};
