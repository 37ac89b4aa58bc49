#pragma once
// CBbDataType: the report module's data type, module 3, registered last. Registering it installs
// the variable services (sets of formula variables and their dialog 820) for the shell. It keeps
// the report tables of every year data file (creation, upgrade, default report groups, year-end
// carry-forward), the module's rights and log operations, the reports of the standard interface,
// and opens report windows and report files. Registering it also installs the application
// calculator (CCaculateChild) as the calculator of the data-relation check.

#include <functional>
#include <memory>

#include "shell/app/QvDataType.h"

class CVoduDocTemplate;
class CVoduTree;
class QWidget;

class CBbDataType : public CQvDataType {
public:
    // Opens one report window (file path or none, database form, report number or -1, sub-table
    // path, read-only) and returns its document: the report template's answer.
    using ReportOpener = std::function<platform::app::Document*(
        const QString& path, bool databaseForm, int nNo, const QString& sSubNo, bool readOnly)>;

    CBbDataType();
    ~CBbDataType() override;

    // The base registration, then the variable services.
    void Register() override;
    // Module number 3, resource id 304, default tab label "报表"; registers the report template.
    void Initialize() override;
    // The report tree as the module's pane; refilled for every opened year data file.
    bool CreatePane(QWidget* moduleBar) override;
    void RefreshPane() override;
    // File New and File Open while the report module is current: the tree's new and open.
    void OnFileNew() override;
    void OnFileOpen() override;
    // Dialog 841, then every resulting path opened as a report file.
    void OpenThroughGroup(QWidget* parent);
    // Dialogs 842 and 844.
    void EditReportGroups(QWidget* parent);
    void EditGroupFormats(QWidget* parent);
    // After a report was saved in the year data file: the tree selects it.
    void SelectInTree(int nNo, const QString& sSubNo);
    CVoduTree* GetTree() const { return m_tree; }

    // The report module's 25 default variables.
    void GetDefaultVariables(CVariableSet& set) override;

    // Creates the report tables, or upgrades a file from before multi-level sub-tables (after
    // "需要为“报表的多级化”而升级本年度数据").
    void CreateTables(platform::db::Database& database) override;
    // The two report group formats, labelled with the clock's calendar year.
    void InsertDefaultRows(platform::db::Database& database, int year) override;
    void GetRightItems(CTextArray& items, CTextArray& names) override;
    void GetTableGroups(CLongArray& numbers, CTextArray& names, CTextArray& tableLists) override;
    // Group 0: the reports without sub-table values; group 1: the report groups. Rows whose
    // key the new year holds are kept.
    void CopyTableGroup(int kind, int item, platform::db::Database& source,
                        platform::db::Database& destination, QWidget* progress) override;
    void GetLogOperationNames(CIntArray& codes, CTextArray& names) override;

    QString GetStdInterfaceIndex() override;
    // Writes "报表<n>.txt" per report; the paths of those it could not write.
    QStringList ExportStdInterface(const QString& folder) override;
    // Reads the report files into the rebuilt year file; throws platform::db::DbException on
    // any failure so that the rebuilt file is discarded.
    void ImportStdInterface(const QString& indexText, const QString& folder,
                            platform::db::Database& database) override;
    void CheckStdInterface(const QString& indexText, const QString& folder) override;

    // The report template hands over its way of opening reports; without one, OpenReport says
    // "没有安装报表处理模块！".
    void SetReportOpener(ReportOpener opener) { m_opener = std::move(opener); }
    platform::app::Document* OpenReport(const QString& path, bool databaseForm, int nNo,
                                        const QString& sSubNo, bool readOnly);
    // The file-open command for report files: dialog 846, then every chosen file opened.
    void OpenReportFiles(QWidget* parent = nullptr);

    // The report views' shared cell clipboard for the whole run.
    QString m_cellClipboard;

private:
    bool m_servicesInstalled = false;
    ReportOpener m_opener;
    CVoduTree* m_tree = nullptr;
    std::unique_ptr<CVoduDocTemplate> m_template;
};
