#pragma once
// The program's three modules as they start, the year data file 2007 made by the application
// with every module's tables and default rows, the books and the ledger's dialogs installed, and
// operator 101 logged in; helpers that write single-entry accounts and rows.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QListWidget>
#include <functional>
#include <memory>

#include "books/BooksModule.h"
#include "forms/document/QvDoc.h"
#include "forms/view/CForthView.h"
#include "ledger/ZwDataType.h"
#include "ledger/module/LedgerDialogs.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/io/Clock.h"
#include "report/BbDataType.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/XmDataType.h"
#include "tests/ledger/support/TableText.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/single/model/support/SingleEntryRows.h"
#include "tests/support/DiskFaultRuns.h"

class SingleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        ASSERT_TRUE(app.Start());
        // The books the module's templates show and the ledger's account dialog, as the program
        // installs them at start-up.
        InstallBooks();
        InstallLedgerDialogs();
        MakeYearFile(app, YearPath(), 2007);
        ASSERT_TRUE(LogIn(QStringLiteral("101")));
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    bool LogIn(const QString& op) {
        return app.GetSession().Open(YearPath(), op, true, QStringLiteral("kvd"));
    }
    QString YearPath() const { return app.Folder() + QStringLiteral("/2007.kvd"); }
    platform::db::Database& Db() { return *app.GetDataFileDatabase(); }
    QString Rows(const QString& sql) { return TableText(Db(), sql); }
    CXmDataType& Single() { return *static_cast<CXmDataType*>(app.FindDataType(2)); }

    void AddOperator(const char* number) {
        Db().Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('%1','员%1','')")
                         .arg(QLatin1String(number)));
    }
    void AddAccount(const QString& code, const QString& kind = QStringLiteral("0")) {
        AddSingleEntryAccount(Db(), code, kind);
    }
    // An entry row (RN above 0) or, with an empty mark, an opening row of business month 1.
    void AddRow(const QString& code, const QString& date, const QString& cer, int f, double my,
                double nu = 0, const QString& op = QStringLiteral("101"), int rn = 1) {
        AddSingleEntryRow(Db(), code, date, cer, f, my, nu, op, rn);
    }

    // Saves the entry form `open` opens with its rows typed, pressing the main frame's save with
    // the disk failing at each of its writes, syncs and truncates in turn, full and with an I/O
    // error, the file's rows put back by `reset` before each run. The message says whether the
    // file holds the typed rows, which another connection reads with `rowsSql`; the form counts
    // as saved (nothing left to save, "存盘成功！") exactly when the file holds them, and keeps
    // them for another save when it does not.
    void ExpectSaveTellsWhatTheFileHolds(const std::function<void()>& reset,
                                         const std::function<CQvDoc*()>& open,
                                         const QString& rowsSql) {
        using namespace platform::db::test;
        const auto closeForms = [&] {
            for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        };
        const auto inFile = [&] {
            auto reader = platform::db::Database::Open(YearPath());
            return TableText(*reader, rowsSql);
        };
        const auto lastInfo = [] {
            QListWidget* box = CForthView::GetInfoListBox();
            return box && box->count() > 0 ? box->item(box->count() - 1)->text() : QString();
        };
        reset();
        const QString before = inFile();
        auto disk = std::make_unique<FailingDisk>();
        // The year file opened again, now through the failing disk.
        ASSERT_TRUE(LogIn(QStringLiteral("101")));
        app.GetSession().LoadRights();
        QString saved;  // the file's rows after the save the disk let through
        CQvDoc* doc = nullptr;
        bool sawStored = false;
        // The form counts as saved.
        const auto stored = [&] {
            EXPECT_EQ(inFile(), saved);
            EXPECT_FALSE(doc->HasUnsavedEdits());
            EXPECT_EQ(lastInfo(), QStringLiteral("存盘成功！"));
        };
        const int failedRuns = FailEachCall(
            *disk,
            [&] {
                closeForms();
                reset();
                doc = open();
                messages.Clear();
            },
            [&] {
                ASSERT_NE(doc, nullptr);
                app.GetQvMainFrm()->RouteCommand(platform::app::ID_FILE_SAVE);
                if (saved.isEmpty() && messages.Texts().isEmpty()) saved = inFile();
            },
            [&](FailingDisk::Fault fault) {
                const QStringList texts = WithoutLogNote(messages.Texts());
                ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
                const QString shown = texts[0];
                const QString held = inFile();
                switch (ToldOfFailedRun(shown, fault)) {
                    case Told::Stored:
                        stored();
                        sawStored = true;
                        break;
                    case Told::NotStored:
                        EXPECT_EQ(held, before);
                        EXPECT_TRUE(doc->HasUnsavedEdits());
                        EXPECT_EQ(lastInfo(), QStringLiteral("存盘失败！"));
                        break;
                    case Told::Unknown:
                        EXPECT_TRUE(doc->HasUnsavedEdits());
                        break;
                    case Told::Nothing:
                        break;
                }
            },
            stored);
        EXPECT_NE(saved, before);
        EXPECT_GT(failedRuns, 0);
        EXPECT_TRUE(sawStored) << "no fault came after the rows were stored";
        closeForms();
        app.GetSession().CloseDatabase();
        disk.reset();
        ASSERT_TRUE(LogIn(QStringLiteral("101")));
    }

    ShellTestApp app{{[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<CXmDataType>(); },
                      [] { return std::make_unique<CBbDataType>(); }}};
    platform::app::ScriptedMessages messages;
};
