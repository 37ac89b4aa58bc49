#pragma once
// CXmEntryDoc: what the single-entry entry forms (by account, by date) share. Their cells are
// read and written by field, a one-row head follows the columns, the fourth parameter "1" makes
// the document read-only, and a save writes nothing while any row fails its checks.

#include <initializer_list>
#include <vector>

#include "forms/document/QvDoc.h"
#include "single/carried/CarriedItems.h"
#include "single/rows/PxRows.h"

class CXmEntryDoc : public CQvDoc {
    Q_OBJECT

public:
    static constexpr int kQuantityField = 10;
    static constexpr int kRateField = 14;
    static constexpr int kDebitField = 20;
    static constexpr int kCreditField = 22;

    CXmEntryDoc() = default;

    // The quantity and rate columns come and go with the rows: a one-row head follows them.
    void OnLayoutReady(CFormStructure& layout) override;
    bool IsReadOnly() override;

    // The cell of a field in a row (empty when the field is not shown).
    QString Cell(int row, int field) const;
    void SetCell(int row, int field, const QString& text);

    // After the cell of `edited` (a quantity, rate, debit or credit field) takes `text` in the
    // editor: a negative rate turns positive, a debit clears the credit and back, the rate follows
    // the amount over the quantity, an edited rate derives the amount, and an edited quantity is
    // kept in the row's extra cell `quantityCell`.
    void ApplyAmountEdit(int row, int edited, const QString& text, int quantityCell);

    // The rows as the save would store them, reported in the information box when `report`;
    // the number of non-empty rows that failed (their count of counted problems in `counted`).
    virtual int CollectRows(PxRowArray& rows, bool report, int* counted = nullptr) = 0;

protected:
    // The title of a form whose head is one row.
    static void SetEntryTitle(CFormStructure& layout, const QString& title);
    // Debit, credit and the `fixedFields` are always shown, quantity and rate when
    // `quantityShown`, anything else is hidden.
    static int EntryColumnVisibility(const CFormStructure& layout, int column,
                                     std::initializer_list<int> fixedFields, bool quantityShown);
    // Takes the row's direction and amount into `px` (whose quantity is read already): a debit,
    // else a credit, else a quantity alone as a debit; false when the row carries none of them.
    bool ReadAmount(int row, PxRow& px) const;
    // True when the amount and the quantity (or foreign amount) of a row of an account with
    // auxiliary accounting `auxKind` differ in sign; told under `prefix` when `report`.
    static bool SignsMismatch(const PxRow& px, int auxKind, bool report, const QString& prefix);

    // The save of both forms: refuses a read-only document, reports every row, writes the
    // rows of `account` and `period` (see SavePxRows) with the marks of the `carried` items only
    // when all pass (each mark's item then at the number it stands at), then the log row. A save
    // the engine reported an error for that the file nevertheless holds counts as saved.
    bool SaveCheckedRows(const QString& account, const QString& period, bool byAccount,
                         int moduleNo, int operation, const QString& logNote,
                         std::vector<CarriedMark>* carried = nullptr);
    // Called once a save of a writable document starts reporting its rows.
    virtual void OnSaveStarted() {}

    // A number cell's value, thousands separators allowed.
    static double CellValue(const QString& text);
    // Adds a line to the information box.
    static void Inform(const QString& line);
};
