#pragma once
// CZwSanLView: the grid of the account book. Its context menu switches the output mode
// (automatic, detail, summary) and the status options, opens the voucher of a row ("查凭证"),
// refreshes, and prints the books of many accounts in one run. It fills the book's page notes,
// keeps the multi-column widths per number of columns, and when a detail book is printed it puts
// carry lines ("  过  次  页" / "  承  前  页") at the page ends for the length of the print job
// and rules red lines under month ends and the year's close.

#include <QStringList>
#include <functional>
#include <vector>

#include "forms/view/CForthView.h"

class CZwSanLDoc;

class CZwSanLView : public CForthView {
    Q_OBJECT

public:
    CZwSanLView();

    void SetupLayout() override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    void OnBeforePrinting() override;
    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    void OnEndPrinting(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void DrawPage(FormDC& dc) override;

    void Refresh();
    void SetOutputMode(int mode);
    void OnVoucher();
    void PrintManyAccounts(bool onForm);
    // Takes the carry rows of the print job out again.
    void RemoveInsertedRows();
    // The rows that get a red line under them on the printed page from firstRow, and those
    // that get a second one (the year's close).
    void RuledRows(int firstRow, int lines, std::vector<int>& single,
                   std::vector<int>& doubled) const;

    // The several-account query of "打印多个账户账页": the chosen codes after OK, the months and
    // status options written into the document. Tests replace it; false when cancelled.
    using ManyAccountsDialog = std::function<bool(CZwSanLDoc& document, QStringList& codes)>;
    static void SetManyAccountsDialog(ManyAccountsDialog dialog);

    const std::vector<int>& InsertedRows() const { return m_insertedRows; }

private:
    CZwSanLDoc* Doc() const;
    // Lays out and shows the rows the document holds now.
    void ShowRows();

    std::vector<int> m_insertedRows;
};
