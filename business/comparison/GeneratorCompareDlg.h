#pragma once
// CGeneratorCompareDlg: dialog 946 "设置凭证生成器的数据关联", the query step of the balance
// comparison of the voucher generator: which generator (its data set stands for an account set),
// which relation category of it and up to which month ("截止 n 月底"). While it is open, choosing a
// generator reopens the comparison's data-set database on that generator's data file; Cancel does
// not undo that.
//
//   CGeneratorCompareDlg dialog(generators, savedMonth);
//   dialog.SetGeneratorIndex(saved0);
//   dialog.SetCategoryIndex(saved1);
//   dialog.SetDataSet(&dataSet);
//   if (dialog.DoModal() == IDOK) ... GetGeneratorIndex(), GetCategoryIndex(), GetMonth()

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}
namespace ui {
class DropDownList;
}

// What the dialog needs of the voucher generator's descriptor: its generators in order, each
// with its code, name and relation categories, and the opening of a generator's data set. The
// business-data module implements it; the ledger never links that module.
class VoucherGeneratorCatalog {
public:
    struct Generator {
        QString code;
        QString name;
        QStringList categories;  // the names of its relation categories, in order
    };

    virtual ~VoucherGeneratorCatalog() = default;
    virtual const std::vector<Generator>& Generators() const = 0;
    // Closes the database object when it is open, then opens it on the data file of that
    // generator for the current year; 1 on success (a failure is reported by the generator).
    virtual int OpenDataSet(int index, std::unique_ptr<platform::db::Database>& dataSet) = 0;
};

class CGeneratorCategoryList : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CGeneratorCategoryList(QWidget* parent = nullptr);

    // The categories of the generator at that index (none for -1), the first selected.
    void FillList(const VoucherGeneratorCatalog& catalog, int generator);
    void SetDataSet(std::unique_ptr<platform::db::Database>* dataSet) { m_dataSet = dataSet; }

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    bool GetPrintTitle(int&, QString&) override { return false; }
    // Double click and Enter confirm the dialog, while the data set is open.
    void OnOpen() override;

private:
    std::unique_ptr<platform::db::Database>* m_dataSet = nullptr;
};

class CGeneratorCompareDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 946;
    enum ControlId { kGenerator = 1006, kCategories = 1007, kMonth = 1011 };

    CGeneratorCompareDlg(VoucherGeneratorCatalog& catalog, int month, QWidget* parent = nullptr);

    void SetGeneratorIndex(int index) { m_generator = index; }
    void SetCategoryIndex(int index) { m_category = index; }
    void SetDataSet(std::unique_ptr<platform::db::Database>* dataSet) { m_dataSet = dataSet; }

    int GetGeneratorIndex() const { return m_generator; }
    int GetCategoryIndex() const { return m_category; }
    int GetMonth() const { return m_month; }
    CGeneratorCategoryList* GetList() const { return m_list; }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    // The close-up of 1006: a new choice reopens the data set and lists its categories.
    void OnGeneratorCloseUp();

    VoucherGeneratorCatalog& m_catalog;
    std::unique_ptr<platform::db::Database>* m_dataSet = nullptr;
    int m_generator = 0;
    int m_category = 0;
    int m_month;
    int m_lastHandled = kNotHandled;
    ui::DropDownList* m_generators;
    ui::DropDownList* m_months;
    CGeneratorCategoryList* m_list;

    static constexpr int kNotHandled = -2;
};
