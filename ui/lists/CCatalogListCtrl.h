#pragma once
// CCatalogListCtrl: the list of a catalogue browser (CCatalogDlg). It shows the children of the
// dialog's current code and hands every question and command to the dialog: its clipboard
// format, column alignment, icons and row transfer are the dialog's hooks, its menu gains
// "后退(&X)\t←" (43012) and "前进(&I)\t→" (43013) before the cut item, and every command that
// reaches it from its menu or keys is dropped when the dialog's IsCommandAllowed refuses it.

#include "ui/lists/CQvListCtrl.h"

class CCatalogDlg;

namespace platform::db {
class Database;
}

class CCatalogListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    CCatalogListCtrl(CCatalogDlg* dialog, platform::db::Database* database,
                     QWidget* parent = nullptr);

    platform::db::Database* GetDatabase() const { return m_pDatabase; }
    // The catalogue database's file path; empty without a database.
    QString GetSettingsDatabase() override;

    unsigned GetClipboardFormat() override;
    int GetColumnFormat(int column) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void CustomizeContextMenu(QMenu& menu) override;
    // Open and delete need a selected row, modify exactly one, up a current code, down exactly
    // one selected row that has a lower level; then the dialog decides.
    bool IsCommandSupported(int id) override;
    void CopyRowsToClipboard(bool cut) override;
    int ReadClipboardRows(QStringList& rows, bool& cut) override;

    // The list's own row transfer, which the dialog's hooks use.
    void CopySelectedRows(bool cut) { CQvListCtrl::CopyRowsToClipboard(cut); }
    int ReadRows(QStringList& rows, bool& cut) { return CQvListCtrl::ReadClipboardRows(rows, cut); }

    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnUp() override;
    void OnDown() override;

    bool OnListCommand(int id) override;

protected:
    void OnListDoubleClick(int row) override;

private:
    CCatalogDlg* m_dialog;
    platform::db::Database* m_pDatabase;
};
