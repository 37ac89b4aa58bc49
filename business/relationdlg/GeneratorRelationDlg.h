#pragma once
// CGeneratorRelationDlg: dialog 943 "设置凭证生成器的数据关联", where the codes of the business
// data file are tied to ledger accounts: a data set (1006), its relation categories (1007, whose
// open command runs the completeness check) and the relation rows of the chosen category (1008:
// new, modify, delete through dialog 945). Every change is written at once; the dialog has no OK
// and is closed with the window's close box.
//
//   CGeneratorRelationDlg(yearDatabase).DoModal();

#include <QComboBox>
#include <memory>

#include "business/generator/VoucherGenerator.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CGeneratorRelationDlg;
class QVBoxLayout;

class CGeneratorCategoryListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CGeneratorCategoryListCtrl(CGeneratorRelationDlg& dialog, QWidget* parent)
        : CQvListCtrl(parent), m_dialog(dialog) {}

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    bool GetPrintTitle(int&, QString&) override { return false; }
    // The completeness check of the chosen category.
    void OnOpen() override;

private:
    CGeneratorRelationDlg& m_dialog;
};

class CGeneratorItemListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CGeneratorItemListCtrl(CGeneratorRelationDlg& dialog, QWidget* parent)
        : CQvListCtrl(parent), m_dialog(dialog) {}

    // Reloads the rows of the chosen category.
    void Refill();
    // Selects the first row of that account; none when there is none.
    void SelectAccount(const QString& account);
    const CRelationRowArray& Rows() const { return m_rows; }

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    bool GetPrintTitle(int&, QString&) override { return false; }
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

private:
    // The selected row, else the last; -1 for an empty list.
    int RowToEdit() const;

    CGeneratorRelationDlg& m_dialog;
    CRelationRowArray m_rows;
};

class CGeneratorRelationDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 943;
    enum ControlId { kDataSets = 1006, kCategories = 1007, kRelations = 1008 };

    explicit CGeneratorRelationDlg(platform::db::Database& yearDatabase, QWidget* parent = nullptr);
    ~CGeneratorRelationDlg() override;

    CVoucherGenerator& Generator() { return m_generator; }
    platform::db::Database* DataSet() const { return m_dataSet.get(); }
    int DataSetIndex() const { return m_dataSetIndex; }
    int CategoryIndex() const { return m_categoryIndex; }
    CGeneratorCategoryListCtrl* GetCategoryList() const { return m_categories; }
    CGeneratorItemListCtrl* GetRelationList() const { return m_relations; }

    void OnDataSetChanged(int index);
    void OnCategoryChanged();

protected:
    bool OnInitDialog() override;

private:
    void MakeRelationList(const QStringList& columns);

    platform::db::Database& m_database;
    std::unique_ptr<platform::db::Database> m_dataSet;
    CVoucherGenerator m_generator;
    QComboBox* m_dataSets;
    CGeneratorCategoryListCtrl* m_categories;
    CGeneratorItemListCtrl* m_relations = nullptr;
    QVBoxLayout* m_relationHolder;
    int m_dataSetIndex = kNone;
    int m_categoryIndex = kNone;

    static constexpr int kNone = -2;
};
