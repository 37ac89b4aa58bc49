#pragma once
// CGeneratorRelationItemDlg: dialog 945, one relation row of the voucher generator: a ledger
// account and one code per code column of the category (an empty code stands for every code),
// each with a browse button. OK checks the account (exactly one account among it and its
// sub-accounts is unmarked or marked for the category: in practice a lowest-level account) and
// each code, then stores the row; modify without a change writes nothing. Opened by dialog 943:
//
//   CGeneratorRelationItemDlg dialog(generator, dataSet, parent);
//   dialog.SetPosition(0, category);
//   dialog.SetMode(CGeneratorRelationItemDlg::kAdd, row);
//   if (dialog.DoModal() == IDOK) ... dialog.GetRow()[0] is the account stored

#include <QList>
#include <functional>

#include "business/generator/VoucherGenerator.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CMaskedEdit;
class QGridLayout;

namespace platform::db {
class Database;
}

// The data set's catalogues a code column browses.
enum class BusinessCatalog { Warehouses, Goods, Customers, CashAccounts };

class CGeneratorRelationItemDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 945;
    enum ControlId { kAccount = 1001, kAccountBrowse = 1002, kFirstCodeLabel = 1003 };
    enum Mode { kModify = 0, kAdd = 1 };

    // Opens a catalogue dialog of the data set in choose mode, starting at `code`, and gives the
    // chosen code; false when cancelled. customerType is the customer catalogue's type (0
    // suppliers, 1 customers, 2 retail points, 3 units), -1 for the other catalogues.
    using CatalogBrowser =
        std::function<bool(BusinessCatalog, int customerType, platform::db::Database& dataSet,
                           QWidget* parent, QString& code)>;
    // Installed by the module that owns the catalogue dialogs; without one the code buttons
    // are disabled.
    static void SetCatalogBrowser(CatalogBrowser browser);

    // The descriptor is the relation dialog's, loaded on the year data file; the data set may
    // be closed (then no code can be checked or browsed).
    CGeneratorRelationItemDlg(CVoucherGenerator& generator, platform::db::Database* dataSet,
                              QWidget* parent = nullptr);

    void SetPosition(int dataSetIndex, int category);
    void SetMode(Mode mode, const CRelationRow& row);
    const CRelationRow& GetRow() const { return m_row; }

    // The code column's browse button, 1005 + 3i; the second column's is 1008.
    static int CodeEditId(int column) { return 1004 + 3 * column; }
    static int CodeBrowseId(int column) { return 1005 + 3 * column; }

    void OnBrowseAccount();
    void OnBrowseCode(int column);

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    const RelationCategoryInfo& Category() const;

    CVoucherGenerator& m_generator;
    platform::db::Database* m_dataSet;
    int m_dataSetIndex = 0;
    int m_category = 0;
    Mode m_mode = kAdd;
    CRelationRow m_row;
    CRelationRow m_original;
    CMaskedEdit* m_account;
    QGridLayout* m_grid;
    QList<CMaskedEdit*> m_codes;
};
