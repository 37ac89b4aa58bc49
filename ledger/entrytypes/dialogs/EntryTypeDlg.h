#pragma once
// CEntryTypeDlg: dialog 966 "分录类型", the entry types of the year in one list. Its context menu
// and keys add (several in a row), modify, delete, copy and paste entry types (a paste into the
// same file adds copies under the next free codes), and run two checks: "检测凭证" tests every
// voucher of the year against the selected entry types, "唯一性检测" tests the selected entry types
// against each other. Enter modifies; the dialog closes with Esc or its close box.
//
//   CEntryTypeDlg dialog(db);
//   dialog.DoModal();

#include "ledger/entrytypes/EntryTypes.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CEntryTypeListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 544;

    explicit CEntryTypeListCtrl(platform::db::Database& database, QWidget* parent = nullptr);

    void FillList();
    void SelectOnly(int row);
    // The usage symbols of a row: own then reverse, "×" for 0, "√" for 1, nothing for 2.
    static QString UsageSymbols(const EntryTypeRecord& type);
    // The entry type a row shows.
    EntryTypeRecord RowEntryType(int row) const;

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override { OnModify(); }
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCopy() override;
    void OnPaste() override;

    // "检测凭证" and "唯一性检测".
    void CheckVouchers();
    void CheckUniqueness();

private:
    platform::db::Database& m_database;
};

class CEntryTypeDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 966;
    enum ControlId { kList = 1037 };

    explicit CEntryTypeDlg(platform::db::Database& database, QWidget* parent = nullptr);

    CEntryTypeListCtrl* GetList() const { return m_list; }

protected:
    bool OnInitDialog() override;
    // Enter and OK modify the one selected entry type, else say why not ("未选择分录类型！"); the
    // dialog stays open.
    bool ValidateData() override;

private:
    CEntryTypeListCtrl* m_list;
};
