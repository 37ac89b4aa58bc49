#pragma once
// CQvxmView3: the grid of the interest calculation table. From its context menu the user walks
// into sub-accounts (43013 "子目") and back (43012 "后退"), switches the depth and the options
// (each switch recomputes), opens an account's book (43111 "查账") and, in the single-entry
// ledger, posts the interest as entries (43519 "记账", once per view).

#include "books/BooksCommands.h"
#include "books/common/AccountLevelItems.h"
#include "forms/view/CForthView.h"
#include "ui/frames/CommandIds.h"

class CQvxmDoc3;

class CQvxmView3 : public CForthView {
    Q_OBJECT

public:
    CQvxmView3();

    void SetupLayout() override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    int DrawCellCustom(FormDC& dc, int row, int column, const QString& region) override;

    void OnSubAccounts();
    void OnBack();
    void OnShowBook();
    void OnPost();
    // Recomputes, lays out again and keeps the current row within the rows.
    void Refresh();
    int CurrentRow() const { return m_current.row; }
    bool PostingAllowed() const { return m_postingAllowed; }

private:
    CQvxmDoc3* Doc() const;
    bool IsOnBodyCell() const;
    QString CurrentCode() const;
    void ClearInfoBox();

    bool m_postingAllowed = true;
};
