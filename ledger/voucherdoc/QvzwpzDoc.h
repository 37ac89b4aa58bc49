#pragma once
// CQvzwpzDoc: the voucher-entry document (template 100, "记账凭证"). One document holds one
// voucher: its header is shown and edited as head and foot notes (date parts, number,
// attachments), its entry lines are the grid rows. A new document prepares a voucher with the next
// free number; opening shows the voucher browser and loads the voucher (or steps through the
// vouchers) chosen there.
//
// Saving never loses a voucher: every check (date, closed month, number, number in use, the stored
// version's preparer and review, the generator's links, rows all bad) runs before anything is
// removed; then the voucher save (ledger/vouchers/VoucherSave.h) removes the stored version and
// inserts the new one with its generator links in one transaction, so a refused header or an
// engine error on a line leaves the stored voucher as it was. Rows with
// problems are reported in the information list; a typed line is left out only when the person
// answers Yes to the question that names them (Enter answers No and keeps the window as typed).
// Debits need not equal credits.
//
// The layout has two forms: form 0 with five columns, form 1 with the quantity (or foreign amount)
// and price (or rate) columns besides. The document shows form 1 exactly when a row is on a
// quantity or foreign-currency account; the template's parameters are always kept under form 0.
//
// Every row carries three cells after the shown ones: the account name while the name column is
// hidden, the account's kind `FZ` ("0", "1" quantity, "2" foreign currency) and the quantity text.

#include <QStringList>

#include "core/data/VoucherRecords.h"
#include "forms/document/QvDoc.h"
#include "ledger/generator/VoucherGeneratorLink.h"

class QListWidget;

class CQvzwpzDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 100;
    // Field ids of the columns.
    static constexpr int kMemoField = 1;
    static constexpr int kAccountField = 2;
    static constexpr int kNameField = 3;
    static constexpr int kQuantityField = 10;
    static constexpr int kPriceField = 14;
    static constexpr int kDebitField = 20;
    static constexpr int kCreditField = 22;
    // The extra cells after the shown ones.
    static constexpr int kNameCell = 0;
    static constexpr int kKindCell = 1;
    static constexpr int kQuantityCell = 2;
    static constexpr int kParamCount = 14;

    CQvzwpzDoc();

    // --- Framework hooks ---
    void InitParameters() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool IsReadOnly() override;
    bool QueryConditions(int openMode) override;
    bool ApplyParameters(CTextArray params) override;
    void OnNewContent() override;
    void LoadRows() override;
    void ExchangeNote(int note, QString& text, int direction) override;
    bool GetSavePrompt(QString& question) override;
    bool SaveRows(int saveAs) override;
    void OnCloseDocument() override;
    // The voucher may have been reviewed, rewritten or deleted in another window meanwhile: a
    // window without unsaved edits shows the stored voucher again, and closes when it is gone.
    void OnFrameActivated() override;

    // --- Its own hooks ---
    virtual void FillVoucherRows();
    // After the header of a saved voucher was stored, inside the save's transaction; false undoes
    // the save.
    virtual bool NotifyVoucherHeader(const VoucherHeaderRecord& header,
                                     const CVoucherLineArray& lines,
                                     platform::db::Database& database);

    // --- Operations ---
    // The header read back from its notes.
    void ReadNotes();
    // The header's notes read back, then the date checked: a message, empty when acceptable.
    QString CollectVoucherHeader();
    // The date tested against the business calendar and the closed months; sets `TT`.
    QString CheckVoucherDate();
    // Appends the valid lines, reports the bad rows in the information list; the number of bad
    // rows. `leftOut`, when given, receives the report of every row with an amount or a quantity
    // that was left out, its account cell empty or not ("第1行：会计科目不存在").
    int CollectVoucherLines(CVoucherLineArray& lines, QStringList* leftOut = nullptr);
    // Every row as a line (none skipped), with its name, kind and account flag, for the layout
    // switch.
    void CollectRowsAsLines(CVoucherLineArray& lines, QStringList& names, QString& kinds,
                            QString& accountFlags);
    void FillRowsFromLines(const CVoucherLineArray& lines, const QStringList& names,
                           const QString& kinds, const QString& accountFlags);
    bool HasQuantityOrCurrencyRow() const;
    // True for an empty code and an account not tied to the voucher generator (`OP` "0").
    bool IsAccountFreeForEntry(const QString& code);
    // Makes `form` the document's and the layout's form and loads its layout (rows emptied).
    void SwitchForm(int form);

    // The other window that shows the stored voucher of the key ("03_0001"), null when none
    // does; a chosen voucher is brought forward there rather than opened twice.
    CQvzwpzDoc* OtherWindowShowing(const QString& key) const;
    static void BringForward(CQvzwpzDoc* doc);

    // Browsing the chosen vouchers one at a time.
    bool StepChosenVoucher(bool backwards, VoucherHeaderRecord& header);
    bool ShowChosenVoucher(bool backwards);

    // The cell of a field in a row (empty when the field is not shown).
    QString Cell(int row, int field) const;
    void SetCell(int row, int field, const QString& text);
    // The information list of the main window's information bar; null without one.
    static QListWidget* InfoList();
    static void Inform(const QString& line);

    VoucherHeaderRecord m_header;
    // The header as last loaded or saved: its month and number are the stored voucher's key.
    VoucherHeaderRecord m_baseline;
    QString m_preparerText;
    QString m_reviewerText;
    GeneratedVoucherSource m_generatorSource;
    int m_browseSingly = 0;
    int m_chosenIndex = -1;
    QString m_chosen;

private:
    bool m_readingNotes = false;
    // The lines as last read from the store, to tell a voucher rewritten elsewhere.
    CVoucherLineArray m_storedLines;
    QString m_dateParts[3];

    void BuildOperatorTexts();
    // Shows a stored voucher's header and lines as the unedited state of the window.
    void ShowHeader(const VoucherHeaderRecord& header);
    QString OperatorText(const QString& number);
    bool Refuse(const QString& text, bool whole);
    // The lines a save stores, the bad rows reported in the information list; false (said) when
    // nothing may be stored: no line at all, lines too large for the books, or rows that would be
    // left out and the person did not agree to leave them out. `rowsLeftOut` tells whether the
    // person agreed to leave rows out.
    bool CollectSavedLines(CVoucherLineArray& lines, bool previousStored, bool& rowsLeftOut);
    // After a save that left rows out, the window shows the voucher as it was stored: the rows
    // left out gone, the totals of what was kept.
    void ShowSavedVoucher();
};

// A voucher cell read as a number: "," grouping and surrounding blanks ignored, 0 when it is none.
double VoucherCellValue(const QString& text);

// Installs the voucher document and view as the ledger's template 100 (at start-up).
void InstallVoucherEntry();
