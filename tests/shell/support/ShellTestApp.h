#pragma once
// A product application for tests: its parameter database lives in a temporary folder, ending
// the process is recorded instead of done, and modules are test data types that answer what a
// test gives them.

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/data/TableCopy.h"
#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "shell/app/AccountsApp.h"
#include "shell/app/QvDataType.h"

// A module whose answers are set by the test.
class TestDataType : public CQvDataType {
public:
    explicit TestDataType(int moduleNo) : m_number(moduleNo) {}

    void Initialize() override {
        m_moduleNo = m_number;
        m_tabLabel = QStringLiteral("模块%1").arg(m_number);
        AddDocTemplate(nullptr);
        CQvDataType::Initialize();
    }
    void GetRightItems(CTextArray& items, CTextArray& names) override {
        items.Append(rightItems);
        names.Append(rightItems);
    }
    void GetExtraRights(CTextArray& codes, CTextArray& names) override {
        codes.Append(extraRights);
        names.Append(extraRights);
    }
    void GetKeyReferences(const QString& kind, CTextArray& tables, CTextArray& columns) override {
        if (kind != u"OPR") return;
        tables.Append(referenceTables);
        columns.Append(referenceColumns);
    }
    void CreateTables(platform::db::Database& database) override {
        for (const QString& sql : createStatements) database.Execute(sql);
    }
    void InsertDefaultRows(platform::db::Database& database, int) override {
        for (const QString& sql : defaultRowStatements) database.Execute(sql);
    }
    bool CanChangePeriodDates(int, const QString&, const QString&) override {
        ++periodChecks;
        return allowPeriodChange;
    }
    QMenu* GetSettingsMenu() override { return settingsMenu; }
    void GetAppLogOperationNames(CIntArray& codes, CTextArray& names) override {
        for (const auto& [code, name] : appLogOperations) {
            codes.Add(code);
            names.Add(name);
        }
    }
    void GetLogOperationNames(CIntArray& codes, CTextArray& names) override {
        for (const auto& [code, name] : logOperations) {
            codes.Add(code);
            names.Add(name);
        }
    }
    void GetTableGroups(CLongArray& codes, CTextArray& names, CTextArray& tableLists) override {
        for (const TableGroup& group : tableGroups) {
            codes.Add(group.code);
            names.Add(group.name);
            tableLists.Add(group.tables);
        }
    }
    // Copies every table of the group row by row, as the modules' simple items do.
    void CopyTableGroup(int kind, int item, platform::db::Database& source,
                        platform::db::Database& destination, QWidget*) override {
        copiedGroups.push_back(kind * 100 + item);
        for (const TableGroup& group : tableGroups)
            if (group.code == kind * 100 + item)
                for (const QString& table : group.tables.split(u' ', Qt::SkipEmptyParts))
                    CopyTableRows(source, destination, table);
    }

    CTextArray rightItems;
    CTextArray extraRights;
    CTextArray referenceTables;
    CTextArray referenceColumns;
    QStringList createStatements;
    QStringList defaultRowStatements;
    bool allowPeriodChange = true;
    int periodChecks = 0;
    std::vector<std::pair<int, QString>> appLogOperations;
    std::vector<std::pair<int, QString>> logOperations;
    // Year-end carry-forward items: code (kind × 100 + item), name, blank-separated tables.
    struct TableGroup {
        int code;
        QString name;
        QString tables;
    };
    std::vector<TableGroup> tableGroups;
    std::vector<int> copiedGroups;  // the codes CopyTableGroup was asked for, in order
    QMenu* settingsMenu = nullptr;  // the Settings menu the module offers (not owned)

private:
    int m_number;
};

class ShellTestApp : public CAccountsApp {
public:
    // The parameter database lives in `paramFolder` when one is given (so that a later
    // application on the same folder starts as the program does after a restart), else in a
    // temporary folder of its own.
    explicit ShellTestApp(std::vector<DataTypeFactory> modules = {},
                          const QString& paramFolder = {})
        : CAccountsApp(std::move(modules)), m_paramFolder(paramFolder) {}

    // Sets the identity and registers the modules the way start-up does, with the parameter
    // database in the temporary folder.
    bool Start();

    // The test data type of a module number (null for another kind).
    TestDataType* Module(int moduleNo) const;

    // (operation code, note) of the log rows other than the start and end of work, in order.
    std::vector<std::pair<int, QString>> LogRows();

    QString Folder() const { return m_folder.path(); }
    QString ParamPath() const {
        return (m_paramFolder.isEmpty() ? m_folder.path() : m_paramFolder) +
               QStringLiteral("/kavo.PST");
    }

    std::vector<int> endedWith;  // exit codes of EndProcess

protected:
    QString GetParamDatabasePath() const override { return ParamPath(); }
    void EndProcess(int exitCode) override { endedWith.push_back(exitCode); }

private:
    QTemporaryDir m_folder;
    QString m_paramFolder;
};

// Factories of test data types with the given module numbers, in that order.
std::vector<DataTypeFactory> TestModules(std::initializer_list<int> moduleNos);

// Makes a new year data file (common tables and default rows of the application) at path.
void MakeYearFile(CSystemApp& app, const QString& path, int year);
