#pragma once
// CQvDataType: what one functional module (general ledger, single-entry ledger, reports) offers
// the shell. The application keeps one object per module in registration order and reaches the
// module only through these hooks; every base hook does nothing or gives the neutral answer, so a
// module overrides only what it needs.

#include <QString>
#include <QStringList>
#include <functional>

class CIntArray;
class CLongArray;
class CPrintStyle;
class CTextArray;
class CVariableSet;
class QMenu;
class QWidget;

namespace platform::app {
class DocTemplate;
class Document;
}  // namespace platform::app

namespace platform::db {
class Database;
}

class CQvDataType {
public:
    CQvDataType() = default;
    virtual ~CQvDataType() = default;
    CQvDataType(const CQvDataType&) = delete;
    CQvDataType& operator=(const CQvDataType&) = delete;

    int GetModuleNo() const { return m_moduleNo; }
    int GetResourceId() const { return m_resourceId; }
    const QString& GetTabLabel() const { return m_tabLabel; }
    void SetTabLabel(const QString& label) { m_tabLabel = label; }
    QWidget* GetPane() const { return m_pane; }

    // Called once right after construction.
    virtual void Register();
    // A module sets its number, resource id and default label, hands over its document template
    // and then runs this base, which takes the user's own tab label from the settings.
    virtual void Initialize();

    // The module's pane inside the module bar; FALSE makes the module bar fail.
    virtual bool CreatePane(QWidget* moduleBar);
    // Refills the pane after a year data file was opened.
    virtual void RefreshPane() {}
    virtual void LoadListStyle() {}
    virtual void SaveListStyle() {}

    // Creates the module's tables in a new year data file, or adds what an older file lacks.
    virtual void CreateTables(platform::db::Database&) {}
    virtual void InsertDefaultRows(platform::db::Database&, int /*year*/) {}
    // What is wrong with the module's rows of a year data file that is about to replace the open
    // one (a rebuild from a backup), said for the user; empty when they are sound.
    virtual QString CheckDataFile(platform::db::Database&) { return QString(); }
    // A text column of one of the module's rows in a bookkeeper's words ("03月的0001号凭证第2行
    // 的摘要"), for a backup that meets a text it cannot write; `value` gives the row's columns as
    // text. Empty when the table is not the module's.
    virtual QString DescribeText(const QString& /*table*/, const QString& /*column*/,
                                 const std::function<QString(const QString&)>& /*value*/) {
        return QString();
    }
    // The module's rights as two-character items; the application prefixes the module number.
    virtual void GetRightItems(CTextArray& /*items*/, CTextArray& /*names*/) {}
    // Rights given as complete four-character codes, possibly shared by several modules.
    virtual void GetExtraRights(CTextArray& /*codes*/, CTextArray& /*names*/) {}
    // The (table, column) pairs in which the module stores keys of a kind ("OPR": operators).
    virtual void GetKeyReferences(const QString& /*keyKind*/, CTextArray& /*tables*/,
                                  CTextArray& /*columns*/) {}
    virtual void GetDefaultPrintStyle(int /*templateNo*/, const QString& /*printKey*/,
                                      CPrintStyle&) {}
    virtual void CopyModuleTables(platform::db::Database& /*source*/,
                                  platform::db::Database& /*destination*/) {}
    // Groups of tables a new year can take over; a table list separates names by one blank;
    // numbers of 100 and above are groups shared by several modules.
    virtual void GetTableGroups(CLongArray& /*numbers*/, CTextArray& /*names*/,
                                CTextArray& /*tableLists*/) {}
    virtual void CopyTableGroup(int /*kind*/, int /*item*/, platform::db::Database& /*source*/,
                                platform::db::Database& /*destination*/, QWidget* /*progress*/) {}
    // Whether a business month's start date may move; a refusing module says why itself.
    virtual bool CanChangePeriodDates(int /*month*/, const QString& /*newDate*/,
                                      const QString& /*oldDate*/) {
        return true;
    }
    virtual void ChangePeriodDates(int /*month*/, const QString& /*newDate*/,
                                   const QString& /*oldDate*/) {}
    // With form -1 appends the module's forms for field-position printing; with a form number
    // writes that form's default print fields into the database.
    virtual void GetSpecialPrintForms(int /*mode*/, int /*form*/, CLongArray& /*numbers*/,
                                      CTextArray& /*names*/, platform::db::Database&) {}
    // The module's sections of the standard-interface index; empty without standard interface.
    virtual QString GetStdInterfaceIndex() { return QString(); }
    // Writes the module's standard-interface data files into the folder, each whole or not at
    // all; the paths of those it could not write (none: every one is written).
    virtual QStringList ExportStdInterface(const QString& /*folder*/) { return {}; }
    // Reads the module's data files from the folder, guided by the whole index text, into the
    // year data file being rebuilt beside the open one (the database given, not the open one).
    // A damaged data file throws StdInterfaceFault (core/stdinterface/StdInterfaceFault.h).
    virtual void ImportStdInterface(const QString& /*indexText*/, const QString& /*folder*/,
                                    platform::db::Database& /*database*/) {}
    // Checks the module's sections of the index against the folder before the user is asked to
    // replace the year data file: a section the import above would pass over (its field count,
    // a field it cannot do without, its data file) throws StdInterfaceFault naming the index, the
    // section and what it lacks. A section the index does not have is passed over.
    virtual void CheckStdInterface(const QString& /*indexText*/, const QString& /*folder*/) {}
    virtual void GetDefaultVariables(CVariableSet&) {}
    virtual QMenu* GetSettingsMenu() { return nullptr; }
    virtual platform::app::Document* OpenLogViewer() { return nullptr; }
    virtual void OnFileNew() {}
    virtual void OnFileOpen() {}
    // Operations the module adds to the application's own log list (module 0).
    virtual void GetAppLogOperationNames(CIntArray& /*codes*/, CTextArray& /*names*/) {}
    // The module's own log operations, numbered within the module.
    virtual void GetLogOperationNames(CIntArray& /*codes*/, CTextArray& /*names*/) {}

    // Hands the module's document template to the application, which lists this data type.
    void AddDocTemplate(platform::app::DocTemplate* docTemplate);
    // Stores the current tab label as the user's own.
    void SaveTabLabel() const;

protected:
    QWidget* m_pane = nullptr;
    int m_moduleNo = -1;
    int m_resourceId = 0;
    QString m_tabLabel;
};
