#pragma once
// The module of the kill test's year data files: one table with every kind of column the archive
// holds, so that a restore recreates it from the application's schema as it recreates any module's.

#include <QString>

#include "platform/db/Database.h"
#include "shell/app/QvDataType.h"

class KillChildModule : public CQvDataType {
public:
    static QString TableSql() {
        return QStringLiteral(
            "CREATE TABLE KILLROWS(ID LONG,NJD SHORT,MY DOUBLE,SL DOUBLE,NOTE CHAR(40))");
    }

    void Initialize() override {
        m_moduleNo = 1;
        m_tabLabel = QStringLiteral("复式账");
        AddDocTemplate(nullptr);
        CQvDataType::Initialize();
    }
    void CreateTables(platform::db::Database& database) override { database.Execute(TableSql()); }
};
