#pragma once
// CBackupRestoreDlg: dialog 817 of "数据备份 ..." (mode 0) and "数据恢复 ..." (mode 1).
//
// A backup runs in two steps: OK unloads the open year data file into an archive beside it (its
// path followed by ".bak"), then every further OK copies that archive under a dated name into the
// chosen folder on a medium. A restore scans the chosen folder (and its subfolders) for archives
// of the same product and data year, shows the header of the selected one, and OK restores the
// year data file from it (DataFileRestore.h); after a successful restore OK closes the dialog
// with IDOK and the caller logs in again.
//
//   CBackupRestoreDlg backup(CBackupRestoreDlg::kBackup);
//   backup.DoModal();
//   CBackupRestoreDlg restore(CBackupRestoreDlg::kRestore);
//   if (restore.DoModal() == IDOK) ... re-login (command 43100) ...
//
// The chosen folder is remembered in the parameter database (SysCsTab row 9006, 1).

#include <QDate>
#include <QString>
#include <QStringList>

#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;
class QComboBox;
class QPushButton;

class CBackupRestoreDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 817;
    enum Mode { kBackup = 0, kRestore = 1 };
    enum Step { kBackupStart = 0, kUnloaded = 1, kCopied = 2, kRestoreStart = 10, kRestored = 11 };
    enum ControlId {
        kBrowseButton = 3,
        kFileBoxButton = 4,
        kTipText = 1058,
        kTargetPath = 1059,
        kBackupList = 1060,
        kFolderText = 1061,
    };
    // The folder of the medium while none is remembered: the first mounted removable volume, else
    // the folder "备份" under the data root (made when it is proposed).
    static QString DefaultFolder();

    explicit CBackupRestoreDlg(int mode, QWidget* parent = nullptr);

    int GetStep() const { return m_step; }

    // The name of a backup copy: unit name, the calendar year and "MMDD" of today, "_", the data
    // year, "_", the data-file extension, ".bak" ("U20070510_2007_kvd.bak").
    static QString DefaultFileName(const QString& unitName, const QDate& today, int dataYear,
                                   const QString& extension);
    // Appends to `files` every archive candidate in the folder and its subfolders, at any depth:
    // extension ".bak" and a title of at least three characters ending in the data-file extension
    // (letters without regard to case).
    static void ScanBackupFolder(const QString& folder, const QString& extension,
                                 QStringList& files);

    // The folder browser (button 3); in a restore it then lists the usable archives of the folder.
    void OnBrowse();
    // The header of the selected archive into the tip text (selection change of the list).
    void OnSelectBackup();
    // A file dialog to look through folders and files (button 4); its result is not used.
    void OnFileBox();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    // Performs the step's action; TRUE (the dialog closes) only after a successful restore.
    bool ValidateData() override;

private:
    void Unload();
    void CopyBackup();
    void RestoreData();
    void ListUsableBackups();
    // The selected archive, empty after a message when there is none.
    QString SelectedBackup();
    static QString RememberedFolder();
    // The folder text with a final separator.
    static QString WithFinalSeparator(QString folder);
    static void RememberFolder(const QString& folder);

    int m_mode;
    int m_step;
    QComboBox* m_backupList;
    CMaskedEdit* m_targetEdit;
    QPushButton* m_browseButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    QString m_tipText;
    QString m_targetPath;
    QString m_okCaption;
    QString m_folder;
    QString m_unloadPath;
    QString m_defaultFileName;
};
