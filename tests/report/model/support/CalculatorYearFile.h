#pragma once
// What the calculator tests share without an application: a scratch folder, the year data file
// 2007 logged in as formulas see a login (core/session/CurrentLogin.h), a module's fetch
// function "modfn" that answers as the test says, core's messages recorded, and helpers that
// write report files and evaluate formulas.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/session/CurrentLogin.h"
#include "core/system/MessageSink.h"
#include "platform/db/Database.h"
#include "report/calculator/CaculateChild.h"
#include "report/fetch/FetchFunctions.h"
#include "report/storage/ReportTables.h"
#include "tests/report/model/support/CalculatorEval.h"

// The module standing in for a ledger: its fetch function "modfn" answers `answer` and, before
// it, leaves `errorCode` in the calculator.
struct CalculatorTestModule {
    int answer = 1;
    int errorCode = 0;
};

class CalculatorYearFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        yearFile = MakeYearFile(QStringLiteral("2007"));
        open = platform::db::Database::Open(yearFile);
        InstallCurrentLogin({[this] { return open.get(); }, [this] { return operatorName; }});
        RegisterFetchFunctions(&module, {u"modfn"},
                               [this](CFetchContext& context, const QString&, const QString&,
                                      QString& result, int& type) {
                                   if (module.errorCode)
                                       context.Calculator().SetError(module.errorCode);
                                   result = QStringLiteral("模块值");
                                   type = 5;
                                   return module.answer;
                               });
        previousHandler = SetMessageHandler([this](const QString& text, const QString&, int, int) {
            shown << text;
            return platform::io::IDOK;
        });
    }
    void TearDown() override {
        SetMessageHandler(previousHandler);
        UnregisterFetchFunctions(&module);
        InstallCurrentLogin({});
    }

    QString Folder() const { return folder.path(); }
    platform::db::Database* LoggedIn() { return open.get(); }

    // A year data file in the test folder (or a subfolder) with the header row of a new file, its
    // variable table and the report tables.
    QString MakeYearFile(const QString& name) {
        const QString path = Folder() + u'/' + name + QStringLiteral(".kvd");
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto database = platform::db::Database::Create(path);
        database->Execute(
            QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),AN CHAR(10),PY LONG,"
                           "MM LONG,JT CHAR(3),T1 CHAR(8),T13 CHAR(8))"));
        database->Execute(
            QStringLiteral("INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) VALUES('××单位','×××',2007,"
                           "0,'031','×××','')"));
        database->Execute(
            QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),"
                           "SNOTE CHAR(60),NTYPE LONG)"));
        CreateReportTables(*database);
        return path;
    }

    // Writes a report or sub-table file below the test folder (see WriteReportFile).
    QString MakeReport(const QString& relativePath, int rows, int columns,
                       const QStringList& texts) {
        return WriteReportFile(Folder() + u'/' + relativePath, rows, columns, texts);
    }

    void AddVariable(const QString& name, const QString& formula, int type = 100) {
        calculator.m_variables.variables.Add(CVariable(name, formula, type, QString()));
    }

    // The result text, or "error <code>" after a failure.
    QString Eval(const QString& formula) { return EvaluateFormula(calculator, formula, lastType); }
    int Code() const { return CalculatorError(calculator).first; }
    QString Message() const { return CalculatorError(calculator).second; }
    CalculatorTestModule& Module() { return module; }

    QTemporaryDir folder;
    QString yearFile;
    std::unique_ptr<platform::db::Database> open;
    QString operatorName = QStringLiteral("管理员");
    CalculatorTestModule module;
    CCaculateChild calculator;
    int lastType = 0;
    QStringList shown;  // the texts of core's messages
    MessageHandler previousHandler;
};
