#pragma once
// What the calculator tests share: an application with the report module and a test module whose
// fetch function answers as the test says, the year data file 2007 open with operator 101
// logged in, and helpers that write report files and evaluate formulas.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "core/data/SingleQueries.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "report/BbDataType.h"
#include "report/calculator/CaculateChild.h"
#include "report/fetch/FetchFunctions.h"
#include "report/model/VoduData.h"
#include "shell/app/AccountsApp.h"
#include "shell/app/QvDataType.h"
#include "tests/report/model/support/CalculatorEval.h"
#include "tests/report/support/ReportTestSupport.h"

// A module whose fetch function "modfn", registered as the modules register theirs, answers what
// the test sets: the answer and, before it, the error code it leaves in the calculator.
class CalculatorTestModule : public CQvDataType {
public:
    ~CalculatorTestModule() override { UnregisterFetchFunctions(this); }
    void Initialize() override {
        m_moduleNo = 7;
        m_tabLabel = QStringLiteral("测试");
        AddDocTemplate(nullptr);
        RegisterFetchFunctions(this, {u"modfn"},
                               [this](CFetchContext& context, const QString&, const QString&,
                                      QString& result, int& type) {
                                   if (errorCode) context.Calculator().SetError(errorCode);
                                   result = QStringLiteral("模块值");
                                   type = 5;
                                   return answer;
                               });
        CQvDataType::Initialize();
    }

    int answer = 1;
    int errorCode = 0;
};

class CalculatorTestApp : public CAccountsApp {
public:
    CalculatorTestApp()
        : CAccountsApp({[] { return std::make_unique<CBbDataType>(); },
                        [] { return std::make_unique<CalculatorTestModule>(); }}) {}
    QString Folder() const { return m_folder.path(); }

protected:
    QString GetParamDatabasePath() const override {
        return m_folder.path() + QStringLiteral("/kavo.PST");
    }
    void EndProcess(int) override {}

private:
    QTemporaryDir m_folder{TestScratchBase() + QStringLiteral("/calculator-XXXXXX")};
};

class CalculatorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.OpenParamDatabase(app.Folder() + QStringLiteral("/kavo.PST")));
        app.SetProductIdentity();
        app.RegisterDataTypes();
        yearFile = MakeYearFile(QStringLiteral("2007"));
        ASSERT_EQ(
            app.GetSession().Open(yearFile, QStringLiteral("101"), false, QStringLiteral("kvd")),
            1);
    }

    // A new year data file of the application in the test folder (or a subfolder).
    QString MakeYearFile(const QString& name) {
        const QString path = app.Folder() + u'/' + name + QStringLiteral(".kvd");
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto database = platform::db::Database::Create(path);
        app.CreateDataFileTables(*database);
        app.InsertDefaultRows(*database, 2007);
        return path;
    }

    // Writes a report or sub-table file below the test folder (see WriteReportFile).
    QString MakeReport(const QString& relativePath, int rows, int columns,
                       const QStringList& texts) {
        return WriteReportFile(app.Folder() + u'/' + relativePath, rows, columns, texts);
    }

    void AddVariable(const QString& name, const QString& formula, int type = 100) {
        calculator.m_variables.variables.Add(CVariable(name, formula, type, QString()));
    }

    // The result text, or "error <code>" after a failure.
    QString Eval(const QString& formula) { return EvaluateFormula(calculator, formula, lastType); }
    int Code() const { return CalculatorError(calculator).first; }
    QString Message() const { return CalculatorError(calculator).second; }
    CalculatorTestModule& Module() {
        return *dynamic_cast<CalculatorTestModule*>(app.FindDataType(7));
    }

    CalculatorTestApp app;
    QString yearFile;
    CCaculateChild calculator;
    int lastType = 0;
    platform::app::ScriptedMessages messages;
    CoreMessagesToScript coreMessages;
};
