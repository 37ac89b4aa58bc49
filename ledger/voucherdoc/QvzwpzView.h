#pragma once
// CQvzwpzView: the grid of the voucher document, where vouchers are typed. It decides which cells
// may be typed into (never the account name; not the amounts of an account tied to the voucher
// generator), reacts to a typed account (its name and kind, a beep and blue for an account that
// is not of the lowest level), keeps amount, quantity and price consistent, fills the exchange
// rate of a foreign-currency row, tells the account of the current row in the information box,
// and switches between the five- and the seven-column layout when a quantity or foreign-currency
// account comes or goes (when the cursor leaves the account cell).
//
// Its own commands: numbering the voucher, the account dialog, review and its cancellation (F11),
// stepping through the vouchers chosen in the browser, the exchange gain and loss lines and
// printing every chosen voucher. Each command has one enabling rule (IsContextCommandEnabled),
// which the menus, the toolbar and the context menu share. Lines made by the program enter the
// grid through InsertGeneratedLines, typed cell by cell under the same rules as the keyboard.
//
// Drawn and printed, the voucher shows its operators in the foot notes, its number as one piece
// "第A003(2/3)号" with the page count of a voucher spanning several pages, account names in the
// account column while the name column is hidden, and debit and credit totals with their
// difference in the total row.

#include "forms/view/CForthView.h"

class CQvzwpzDoc;
class CVoucherLineArray;

class CQvzwpzView : public CForthView {
    Q_OBJECT

public:
    // Command ids.

    CQvzwpzView();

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
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    int LookupCurrentCell() override;
    void DrawNotes(FormDC& dc) override;
    void DrawTotalRowFrame(FormDC& dc) override;
    void DrawTotalRow(FormDC& dc) override;

    // --- Commands ---
    // Puts the next number of the voucher's category and month into the number note: the first
    // gap, or one past the highest with `maximum`.
    void GenerateVoucherNumber(bool maximum);
    void OnKeyF2();
    void OnAccounts();
    void OnLedgerBook();
    // Lines from an entry template picked in its dialog, for the voucher's date; only in the grid
    // of an editable voucher.
    void OnEntryTemplates();
    // Reviews another operator's voucher (right 0117), or cancels the operator's own review while
    // the month is open (right 0118); F11 and both menu entries come here.
    void OnToggleReview();
    // Shows the neighbouring chosen voucher; `backwards` walks towards the start of the choice.
    void StepVoucher(bool backwards);
    // Shows the voucher the document has just loaded from the store, from its first grid row.
    void ShowLoadedVoucher();
    void OnExchangeGainLoss();
    // Lines from the voucher generator in use, linked to their sources when the voucher is saved.
    void OnVoucherGenerator();
    // Types the lines into new rows at the cursor row; false (with its message) for no line.
    bool InsertGeneratedLines(const CVoucherLineArray& lines);
    // Prints every chosen voucher without the print dialog, ending on the one shown before.
    void PrintChosenVouchers(bool onForms);
    // The debit and credit totals of the rows a drawing covers.
    void SumAmounts(double& debit, double& credit, const FormDC& dc);

    void OnAccountEdited(const QString& code, int row, int column);
    void OnAmountEdited(const QString& text, int row, int column);
    // Brings the layout in line with the rows: form 1 while a row is on a quantity or
    // foreign-currency account, form 0 otherwise.
    void SwitchVoucherLayout();
    void ShowAccountInfo(const QString& code);
    void FillExchangeRate(int row, int column);

    CQvzwpzDoc* VoucherDocument() const;

    // Set while the voucher generator inserts its lines: the entry locks do not apply.
    bool m_generatorInserting = false;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The command of a key of the voucher windows, 0 for none.
    static int KeyCommand(const QKeyEvent* event);
    // The cursor is on a note of that name.
    bool IsOnNote(const QString& name) const;
    void RedrawCell(int row, int column);
    // A quantity, price or amount of the row is not zero.
    bool RowHasAmounts(int row) const;
    // The layout switch waits until the cursor has entered its next cell.
    bool m_switchPending = false;
};
