#pragma once
// CNewYearFileDlg: dialog 813 "建立新年度数据文件". Lists the year files of an account-set
// folder, creates the file of a new year (the folder's first from the default rows, later ones
// derived from the nearest existing year) and deletes a year's file on request. It stays open
// through any number of creations; the folder and year of the last file created are handed back.
// A folder name without a path (a plain account-set name) is taken under the data root: the root
// folder the login dialog shows, the open file's root folder, else the default data root.

#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;
class QListWidget;

class CNewYearFileDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 813;
    enum ControlId { kBrowse = 1074, kYear = 1105, kFolder = 1155, kYearList = 1157 };

    // The root folder is where a plain account-set name goes; the folder field starts there when
    // no year data file is open. Empty: the open file's root folder, else the default data root.
    explicit CNewYearFileDlg(QWidget* parent = nullptr, const QString& rootFolder = QString());

    // The folder a folder text stands for: an absolute path as it is, a plain name (no "/" or
    // "\") under the root folder; normalised to "/" with a final "/". Empty when the text cannot
    // name a folder that may be made (a relative path, a forbidden character, an empty level,
    // "." or "..", or a place where nothing can be created).
    static QString ResolveFolder(const QString& folderText, const QString& rootFolder);

    // The folder (ending with "/") and year of the last file created; empty until one was.
    const QString& GetFolder() const { return m_createdFolder; }
    const QString& GetYear() const { return m_createdYear; }

    // Rebuilds the list of the folder's year files.
    void FillYearFileList();

protected:
    bool OnInitDialog() override;
    // 1 "&N.新建" creates the year's file; the dialog always stays open.
    bool ValidateData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFolderChanged();
    // "&N.新建" is enabled for a four-digit year from 1990 on that is not listed yet.
    void CheckYear();
    bool IsListed(const QString& year) const;
    QStringList ListedYears() const;
    void OnBrowse();
    void DeleteSelectedYear();
    void CreateYear(const QString& year);
    QString RootFolder() const;

    CMaskedEdit* m_folder;
    CMaskedEdit* m_year;
    QListWidget* m_years;
    QString m_rootFolder;
    QString m_createdFolder;
    QString m_createdYear;
};
