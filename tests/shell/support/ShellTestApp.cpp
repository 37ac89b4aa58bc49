#include "tests/shell/support/ShellTestApp.h"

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
