#pragma once
// CVoucherCategoryDlg: dialog 875 "设置凭证类别...", the voucher categories of the year in a
// list whose buttons and context menu add (several in a row), modify, delete, copy and paste
// categories, also from another year data file. A year that already has vouchers but no category
// can never get one: the dialog says so and closes.
//
//   CVoucherCategoryDlg dialog(db);
//   dialog.DoModal();

#include "core/data/VoucherRecords.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CVoucherCategoryDlg;

class CVoucherCategoryListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 522;

    CVoucherCategoryListCtrl(platform::db::Database& database, CVoucherCategoryDlg& dialog,
                             QWidget* parent = nullptr);

    // Reloads the categories, one row each, in code order.
    void FillList();
    const CCodeNameArray& GetCategories() const { return m_categories; }
    // Selects, focuses and shows only that row.
    void SelectOnly(int row);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    bool GetPrintTitle(int&, QString&) override { return false; }
    void OnOpen() override { OnModify(); }
    // Dialog 876 again after every category added, starting from the name added before.
    void OnNew() override;
    void OnModify() override;
    // Categories that vouchers use stay, each with its message.
    void OnDelete() override;
    void OnPaste() override;
    void OnSelectAll() override;

private:
    platform::db::Database& m_database;
    CVoucherCategoryDlg& m_dialog;
    CodeNameRecord m_current;
    CCodeNameArray m_categories;
};

class CVoucherCategoryDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 875;
    enum ControlId { kList = 1009, kNew = 1006, kModify = 1007, kDelete = 1008 };

    explicit CVoucherCategoryDlg(platform::db::Database& database, QWidget* parent = nullptr);

    CVoucherCategoryListCtrl* GetList() const { return m_list; }
    // 修改 with exactly one selected row, 删除 with any.
    void UpdateButtons();

protected:
    bool OnInitDialog() override;
    // Enter modifies the one selected category, else says why not ("未选择凭证类别！"); the
    // dialog closes only with "&X.关闭".
    bool ValidateData() override;

private:
    platform::db::Database& m_database;
    CVoucherCategoryListCtrl* m_list;
};
