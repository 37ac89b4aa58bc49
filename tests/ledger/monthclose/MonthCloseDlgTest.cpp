// Dialog 879 driven by its control ids: the month it offers, the question for an empty month
// (No by default), the refusals in their order, and the close that adds one month and logs it,
// opened through the Settings command as the menu opens it.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ledger/module/LedgerDialogs.h"
#include "ledger/monthclose/dialogs/MonthCloseDlg.h"
#include "platform/db/Database.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/app/SystemCommands.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

class MonthCloseDlgTest : public LedgerFixture {
protected:
    void TearDown() override {
        GetSettingsDialogs() = SettingsDialogs();
        LedgerFixture::TearDown();
    }
    void Voucher(const QString& number, const QString& mark = "4") { Voucher(Db(), number, mark); }
    // Saved through `database`, which may be another program's connection to the year file.
    static void Voucher(platform::db::Database& database, const QString& number,
                        const QString& mark) {
        database.Execute(
            "Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20070310','03','" + number +
            "','102','101',0,'0','" + mark + "','0')");
        for (int side : {1, -1})
            database.Execute(
                "Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,F,MY,NU) Values('20070310','03','" + number +
                "','" + mark + "'," + QString::number(side > 0 ? 1 : 2) + ",'摘','1001'," +
                QString::number(side) + ",100,0)");
    }
    int Closed() { return Count(QStringLiteral("Select Max(MM) From SysTab")); }
    // Opens the dialog, presses "&S.确认" and gives how it ended.
    int Confirm() {
        CMonthCloseDlg dialog(Db());
        int result = -1;
        QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
        ShowActive(&dialog);
        EXPECT_EQ(dialog.GetDlgItemAs<QLabel>(CMonthCloseDlg::kMonthLabel)->text(),
                  QStringLiteral("2007 年 03 月"));
        ClickButton(&dialog, IDOK);
        EXPECT_FALSE(dialog.isVisible());
        return result;
    }
};

TEST_F(MonthCloseDlgTest, EmptyMonthIsClosedOnlyWhenTheUserInsists) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    const size_t logRows = app.LogRows().size();
    messages.Answer(IDNO);
    EXPECT_EQ(Confirm(), IDCANCEL);
    ASSERT_EQ(messages.Shown().size(), 1u);
    const ShownMessage& asked = messages.Shown()[0];
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral("    本月没有处理任何账务")));
    EXPECT_EQ(asked.caption, QStringLiteral("黄牌警告："));
    EXPECT_EQ(asked.buttons, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(Closed(), 2);
    EXPECT_EQ(app.LogRows().size(), logRows);

    messages.Answer(IDYES);
    EXPECT_EQ(Confirm(), IDCANCEL);  // closed all the same, as the dialog always ends so here
    EXPECT_EQ(Closed(), 3);
    EXPECT_EQ(app.LogRows().back(), std::make_pair(104, QStringLiteral("03 月份结账")));
}

TEST_F(MonthCloseDlgTest, RefusalsComeInOrderAndLeaveTheMonthOpen) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    for (const char* number : {"0001", "0002", "0004"}) Voucher(number);
    Voucher("0003", "0");
    const struct {
        const char* fix;  // run before the attempt
        const char* message;
    } steps[] = {
        {"", "本月尚有未复核的凭证，不能结账!"},
        {"Delete From CerDir Where CER='0003'", "本月凭证号不连续，不能结账!"},
        {"Update CerDir Set CER='0003' Where CER='0004'", "本月账务未平衡，不能结账!"},
    };
    Db().Execute(QStringLiteral("Update P0 Set MY=101 Where CER='0001' And RN=1"));
    for (const auto& step : steps) {
        if (*step.fix) Db().Execute(QString::fromUtf8(step.fix));
        messages.Clear();
        EXPECT_EQ(Confirm(), IDCANCEL);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(step.message)});
        EXPECT_EQ(messages.Shown().back().icon, MB_ICONSTOP);
        EXPECT_EQ(Closed(), 2);
    }
}

TEST_F(MonthCloseDlgTest, SettingsCommandClosesTheMonthAfterTheLastQuestion) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    Voucher("0001");
    Voucher("0002");
    InstallLedgerDialogs();
    GrantRights({"0119"});
    messages.Answer(IDNO).Answer(IDYES);
    for (int attempt = 0; attempt < 2; ++attempt) {
        WithModalDialog(
            [&] { EXPECT_TRUE(PressCommand(ShowMainFrame(app), shell::ID_MONTH_CLOSE)); },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<CMonthCloseDlg*>(modal);
                ASSERT_NE(dialog, nullptr);
                if (attempt == 1) ExpectScreenshot(dialog, "month_close_879");
                ClickButton(dialog, IDOK);
            });
        EXPECT_EQ(Closed(), 2 + attempt);
    }
    EXPECT_EQ(messages.Texts(),
              (QStringList{QStringLiteral("结账后，永远不能操纵本月数据。\r\r立即结账吗？"),
                           QStringLiteral("结账后，永远不能操纵本月数据。\r\r立即结账吗？")}));
    EXPECT_EQ(app.LogRows().back(), std::make_pair(104, QStringLiteral("03 月份结账")));
}

TEST_F(MonthCloseDlgTest, AClosedYearOffersNoMonth) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=12"));
    CMonthCloseDlg dialog(Db());
    dialog.show();
    QTRY_VERIFY(!dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("本年度12月份已月结！")});
}

// Another program on the year file saves vouchers while the question is open: the close checks
// the month again under the write lock and refuses as the checks refuse.
TEST_F(MonthCloseDlgTest, VouchersSavedWhileTheQuestionIsOpenKeepTheMonthOpen) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    auto other = platform::db::Database::Open(YearPath());
    const QString unreviewed = QStringLiteral("本月尚有未复核的凭证，不能结账!");

    // An empty month the user insists on closing.
    messages.Answer(IDYES, [&] { Voucher(*other, "0001", "0"); });
    EXPECT_EQ(Confirm(), IDCANCEL);
    EXPECT_EQ(messages.Texts().back(), unreviewed);
    EXPECT_EQ(Closed(), 2);

    // A month that passed its checks before the question.
    Db().Execute(QStringLiteral("Update CerDir Set MK='4'"));
    messages.Clear();
    messages.Answer(IDYES, [&] {
        for (const char* number : {"0002", "0003", "0004"}) Voucher(*other, number, "0");
    });
    EXPECT_EQ(Confirm(), IDCANCEL);
    EXPECT_EQ(messages.Texts(),
              (QStringList{QStringLiteral("结账后，永远不能操纵本月数据。\r\r立即结账吗？"),
                           unreviewed}));
    EXPECT_EQ(messages.Shown().back().icon, MB_ICONSTOP);
    EXPECT_EQ(Closed(), 2);

    // Another program closed the month meanwhile: April is not closed unchecked in its place.
    Db().Execute(QStringLiteral("Update CerDir Set MK='4'"));
    messages.Clear();
    messages.Answer(IDYES, [&] { other->Execute(QStringLiteral("Update SysTab Set MM=3")); });
    EXPECT_EQ(Confirm(), IDCANCEL);
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("03 月份已被其他程序结账！"));
    EXPECT_EQ(Closed(), 3);
}

// The close with the disk failing at each write, sync and truncate, full or with an I/O error
// (the last sync comes after the journal is finished, the month closed): the message says what
// the file holds, and the dialog ends as closed exactly when the file holds the month closed.
TEST_F(MonthCloseDlgTest, ACloseTheDiskFailsUnderSaysWhatTheFileHolds) {
    using namespace platform::db::test;
    Voucher("0001");
    Voucher("0002");
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    const auto closedInFile = [&] {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleLong(*reader, QStringLiteral("Select Max(MM) From SysTab"));
    };
    int ended = -1;
    bool sawStored = false;
    int logFaults = 0;
    size_t logged = 0;
    const auto closed = [&] {
        EXPECT_EQ(closedInFile(), 3);
        EXPECT_EQ(ended, IDOK);
    };
    const int failedRuns = FailEachCall(
        *disk,
        [&] {
            Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
            messages.Clear();
            messages.Answer(IDYES);
            logged = app.LogRows().size();
        },
        [&] { ended = Confirm(); },
        [&](FailingDisk::Fault fault) {
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_EQ(texts.size(), 2) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts.back();
            EXPECT_FALSE(shown.startsWith(QStringLiteral("操作没有完成")));
            const int month = closedInFile();
            EXPECT_TRUE(month == 2 || month == 3);
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    closed();
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(month, 2);
                    EXPECT_EQ(ended, IDCANCEL);
                    EXPECT_EQ(app.LogRows().size(), logged) << "a close the file lacks is logged";
                    break;
                case Told::Unknown:
                    EXPECT_EQ(ended, IDCANCEL);
                    break;
                case Told::Nothing:
                    break;
            }
        },
        [&] {
            closed();
            ++logFaults;
        });
    EXPECT_GT(failedRuns, 0);
    EXPECT_TRUE(sawStored) << "no fault came after the month was closed";
    EXPECT_GT(logFaults, 0) << "no fault fell on the log row of the close";
    app.GetSession().CloseDatabase();
    disk.reset();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

}  // namespace
