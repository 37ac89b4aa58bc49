#pragma once
// CQvzwpzView: the grid of the voucher document, where vouchers are typed. It decides which cells
// may be typed into (never the account name; not the amounts of an account tied to the voucher
// generator), reacts to a typed account (its name and kind, a beep and blue for an account that
// is not of the lowest level), keeps amount, quantity and price consistent, fills the exchange
// rate of a foreign-currency row, tells the account of the current row in the information box,
// and switches between the five- and the seven-column layout when a quantity or foreign-currency
// account comes or goes (when the cursor leaves the account cell).

#include "forms/view/CForthView.h"

class CQvzwpzDoc;

class CQvzwpzView : public CForthView {
    Q_OBJECT

public:
    CQvzwpzView() = default;

    void SetupLayout() override;
    void GetCellText(int row, int column, const QString& region, QString& text, QString& type,
                     int& editWidth, int& decimals, int forEditing) override;
    bool CanEditCell(int row, int column, const QString& region) override;
    void OnCellEdited(const QString& text, int row, int column, const QString& region) override;
    void OnEnterCell(int row, int column, const QString& region) override;
    void OnLeaveCell(int row, int column, const QString& region) override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    int GetCellTextColor(int column, int row, const QString& region) override;
    int DrawCellCustom(FormDC& dc, int row, int column, const QString& region) override;

    void OnAccountEdited(const QString& code, int row, int column);
    void OnAmountEdited(const QString& text, int row, int column);
    // Brings the layout in line with the rows: form 1 while a row is on a quantity or
    // foreign-currency account, form 0 otherwise.
    void SwitchVoucherLayout();
    void ShowAccountInfo(const QString& code);
    void FillExchangeRate(int row, int column);

    CQvzwpzDoc* VoucherDocument() const;
    // The field id of a shown column, 0 for none.
    int FieldOf(int column) const;

    // Set while the voucher generator inserts its lines: the entry locks do not apply.
    bool m_generatorInserting = false;

private:
    void RedrawCell(int row, int column);
    // A quantity, price or amount of the row is not zero.
    bool RowHasAmounts(int row) const;
    // The layout switch waits until the cursor has entered its next cell.
    bool m_switchPending = false;
};
