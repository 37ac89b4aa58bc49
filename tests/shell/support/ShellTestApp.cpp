/*
 * Brings the application up on its own parameter database and gives tests year files made by the
 * application's own table and default-row code, so statements set on a module beforehand take
 * effect in every file made later.
 */
#include "tests/shell/support/ShellTestApp.h"

#include "core/data/QvDbset.h"

bool ShellTestApp::Start() {
    if (!OpenParamDatabase(GetParamDatabasePath())) return false;
    SetProductIdentity();
    RegisterDataTypes();
    return true;
}

TestDataType* ShellTestApp::Module(int moduleNo) const {
    return dynamic_cast<TestDataType*>(FindDataType(moduleNo));
}

std::vector<DataTypeFactory> TestModules(std::initializer_list<int> moduleNos) {
    std::vector<DataTypeFactory> factories;
    // Each factory keeps its own copy of the number, since it runs after this loop has ended.
    for (int moduleNo : moduleNos)
        factories.push_back([moduleNo] { return std::make_unique<TestDataType>(moduleNo); });
    return factories;
}

void MakeYearFile(CSystemApp& app, const QString& path, int year) {
    const std::unique_ptr<platform::db::Database> database = platform::db::Database::Create(path);
    app.CreateDataFileTables(*database);
    app.InsertDefaultRows(*database, year);
    database->Close();
}

std::vector<std::pair<int, QString>> ShellTestApp::LogRows() {
    std::vector<std::pair<int, QString>> rows;
    if (!GetLogDatabase()) return rows;
    QV_Dbset log(1, 0, 1, *GetLogDatabase());
    log.m_longNames[0] = QStringLiteral("nTaskID");
    // The RTrim column has no name of its own in the query and is bound as Expr1001.
    log.m_textNames[0] = QStringLiteral("Expr1001");
    log.Open(QStringLiteral("Select nTaskID,RTrim(sNote) From QvLog"));
    for (; !log.IsEOF(); log.MoveNext())
        if (log.m_longValues[0] > 1) rows.emplace_back(log.m_longValues[0], log.m_textValues[0]);
    return rows;
}
