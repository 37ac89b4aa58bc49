#pragma once
// CZwSanLDoc: the account book (template 102 of the general ledger over SUBT and P0; the
// single-entry ledger's book reads XM and PX). It shows the book of one account with its
// sub-accounts, of several ";"-joined accounts or of a code pattern over a range of months, in
// one of four page formats, each its own form with its own stored layout:
//
//   0 amount, 1 quantity and amount, 2 foreign currency, 9 multi-column
//
// The format follows the account (ReadAccountKind): a summary account shows format 0, or 9 with
// the multi-column option; a lowest-level account the format of its auxiliary kind. The query
// parameters (nine texts) are always saved under form 0. Every row carries two hidden cells
// behind the shown ones: its date "yyyymmdd" and its voucher number, which the view's voucher
// lookup and its printing read.
//
// The document is read-only; engine errors of the book queries pass to the caller.

#include <functional>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "forms/document/QvDoc.h"

struct AccountBookQuery;
class BookRowArray;
class BookRowTexts;
class QtyBookRowArray;
class MultiColumnBookRowArray;

class CZwSanLDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 102;
    // The same document under the single-entry ledger's template.
    static constexpr int kSingleEntryTemplateNo = 122;
    static constexpr int kExtraCells = 2;
    enum Format { kAmount = 0, kQuantity = 1, kCurrency = 2, kMultiColumn = 9 };

    CZwSanLDoc() = default;

    // --- Slots of the form document ---
    void OnCloseDocument() override;
    void InitParameters() override;
    void LoadFormDefinition() override;
    void BuildDefaultTitle(CFormStructure& layout) override;
    void BuildDefaultColumns(CFormStructure& layout) override;
    int GetColumnVisibility(CFormStructure& layout, int column) override;
    void BuildDefaultNotes(CFormStructure& layout) override;
    bool ApplyParameters(CTextArray params) override;
    bool QueryConditions(int openMode) override;
    void LoadRows() override;
    void BuildDefaultHeadCells(CFormStructure& layout) override;
    void OnLayoutReady(CFormStructure& layout) override;

    // --- The book ---
    // Decides the format, the title and the detail mode from the account and the options.
    virtual void ReadAccountKind();
    // Runs the query of the current format and builds the rows; the number of records (0: the
    // document holds one blank row).
    virtual int LoadBookRows();
    virtual int BuildAmountPage(BookRowArray& rows);
    virtual int BuildQuantityPage(QtyBookRowArray& rows);
    virtual int BuildMultiColumnPage(int count, MultiColumnBookRowArray& rows);
    int BuildMultiColumnRows(MultiColumnBookRowArray& rows);

    void BuildBookTitle(int format);
    // "#fy" in the head cells becomes the year ("2007年").
    void ReplaceYearPlaceholder();
    // A multi-column title longer than 10 GBK bytes breaks in the middle ("\") when the layout
    // has three or more head rows, never inside a character.
    QString SplitColumnTitle(const QString& name) const;
    // Whether a "  结 转 下 年" line closes the book: the next year's file exists, or every month
    // of the general ledger is closed.
    virtual bool YearIsCarriedForward();

    int Format() const { return m_entry.nForm; }
    bool IsGeneralLedger() const { return m_nModule != 2; }
    QString EntryTable() const { return IsGeneralLedger() ? "P0" : "PX"; }
    // The positions of the two hidden cells.
    int DateCell() const { return m_nShownColumns; }
    int VoucherCell() const { return m_nShownColumns + 1; }

    // The query the document runs; tests replace it. Gives false when cancelled.
    using QueryDialog = std::function<bool(CZwSanLDoc& document)>;
    static void SetQueryDialog(QueryDialog dialog);
    // The document's conditions as the account dialog takes them.
    AccountBookQuery BookQuery() const;

    QString m_accountCode;
    QString m_accountName;
    QString m_firstMonth = QStringLiteral("01");
    QString m_lastMonth = QStringLiteral("12");
    QString m_yearText;
    QString m_periodText;
    QString m_auxText;
    int m_outputMode = 0;
    int m_detailMode = 1;
    int m_hasSubAccounts = 0;
    int m_firstFlag = 0;
    int m_secondFlag = 1;
    int m_multiColumnOption = 0;
    int m_hideEmptyColumns = 1;
    int m_multiColumnCount = 0;
    int m_debitColumnCount = 0;
    CTextArray m_columnCodes;
    CTextArray m_columnNames;
    CIntArray m_columnWidths;

private:
    void UpdatePeriodText();
    // The cell of the field in a row being built; nullptr when the column is hidden.
    QString* Cell(CTextArray& row, int field) const;
    // Writes the field's cell when its column is shown.
    void PutCell(CTextArray& row, int field, const QString& text) const;
    // A blank row with the date, voucher number, memo and operator of the record in their cells.
    void StartBookRow(const BookRowTexts& record, CTextArray& row, QString& flags);
    void AppendRow(CTextArray& row, const QString& flags);
};

// The direction word of a balance: "借", "贷" or "平".
QString BalanceDirectionWord(double balance);
// A number as a book cell: at most `decimals` decimals, no grouping, empty when it is zero at
// that precision.
QString BookNumberText(double value, int decimals);

// Installs the document and view as the general ledger's template 102 (once at start-up).
void InstallAccountBook();
