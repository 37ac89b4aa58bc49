#pragma once
// CFolderBrowseDlg: dialog 804 "文件夹浏览", where the user picks a folder (the account-set root,
// backup targets, exchange folders). A tree of folders filled on demand (the home folder and the
// computer with its file system and mounted volumes) and an edit field with the chosen path,
// which may also be typed into. On OK a missing folder can be created; when that fails the
// dialog says so and stays open. Enter confirms from any control.
//
//   CFolderBrowseDlg browser(currentFolder, this);
//   if (browser.DoModal() == IDOK) folder = browser.GetFolder();

#include "ui/dialogs/CQvDlg.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CFolderBrowseDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 804;
    enum ControlId { kPathEdit = 1013, kFolderTree = 1014 };

    explicit CFolderBrowseDlg(const QString& folder, QWidget* parent = nullptr);

    // The chosen path after OK.
    QString GetFolder() const { return m_folder; }

    // The file-system path of a tree item; empty for a folder that has none (the computer).
    static QString ItemPath(const QTreeWidgetItem* item);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    // An empty path, a path the name check refuses, or missing folders that could not be made
    // keep the dialog open with a message.
    bool ValidateData() override;

private:
    void FillTree();
    QTreeWidgetItem* AddFolderItem(QTreeWidgetItem* parent, const QString& name,
                                   const QString& path, bool hasSubfolders);
    // Adds the item's children the first time they are needed; never enumerates a folder twice.
    void EnsureChildren(QTreeWidgetItem* item);
    void OnSelectionChanged();

    QString m_folder;
    QLineEdit* m_pathEdit;
    QTreeWidget* m_tree;
};
