#pragma once
// CQvzwpzAllView: the grid of the voucher summary. Besides the form view it moves down to the
// sub-accounts of the current row's account and back, opens the account book of a row, tells the
// account of the current row in the information box, draws the account names in the code column
// while the name column is hidden, and gives the total row the debit and credit sums with their
// difference when they do not balance.

#include "forms/view/CForthView.h"

class CQvzwpzAllDoc;

class CQvzwpzAllView : public CForthView {
    Q_OBJECT

public:
    // The account book, which opens with first month, last month and account.
    static constexpr int kLedgerBookTemplate = 102;

    CQvzwpzAllView();

    void SetupLayout() override;
    void OnEnterCell(int row, int column, const QString& region) override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    int DrawCellCustom(FormDC& dc, int row, int column, const QString& region) override;
    void DrawNotes(FormDC& dc) override;
    void DrawTotalRowFrame(FormDC& dc) override;
    void DrawTotalRow(FormDC& dc) override;

    void OnShowLedgerBook();
    void OnLevelDown();
    void OnLevelUp();
    void OnRefresh();

    // The debit and credit sums of the rows a drawing covers.
    void SumAmountColumns(const FormDC& dc, double& debit, double& credit);
    // "借-贷=" and the difference when debit and credit differ by more than 0.001, else empty.
    QString BalanceText(const FormDC& dc);
    // What the account-code cell of a body row shows: the code, or the name while the name
    // column is hidden.
    QString ShownCodeText(int row) const;
    // Fills the information box for the account of the code.
    void ShowAccountInfo(const QString& code);

    CQvzwpzAllDoc* SummaryDocument() const;

private:
    void Refilled(int currentRow);
};
