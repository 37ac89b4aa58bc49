#pragma once
// CGeneratorSelectDlg: dialog 944 "选择当前在使用凭证生成器", which voucher kind the voucher
// view's generate command builds. The choice is stored at OK (SysCsTab 9131 of the year data
// file); OK without a row selected removes it, OK on the stored kind writes nothing.
//
//   CGeneratorSelectDlg(yearDatabase).DoModal();

#include "business/generator/VoucherGenerator.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

// The kinds, one row each; opening a row confirms the dialog.
class CGeneratorKindList : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CGeneratorKindList(QWidget* parent = nullptr) : CQvListCtrl(parent) {}

    void CustomizeContextMenu(QMenu& menu) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    bool GetPrintTitle(int&, QString&) override { return false; }
    void OnOpen() override { OnOpenParentOK(); }
};

class CGeneratorSelectDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 944;
    static constexpr int kList = 1004;

    explicit CGeneratorSelectDlg(platform::db::Database& yearDatabase, QWidget* parent = nullptr);

    CGeneratorKindList* GetList() const { return m_list; }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    platform::db::Database& m_database;
    CVoucherGenerator m_generator;
    CGeneratorKindList* m_list;
};
