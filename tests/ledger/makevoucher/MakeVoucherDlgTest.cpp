// Dialog 796 with a subclass whose FillLines hands over lines as the depreciation run will: the
// date, attachment and closed-month checks in their order, merging and ordering of the lines,
// the account check, and a voucher stored whole or not at all.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "ledger/module/LedgerDialogs.h"
#include "platform/db/Recordset.h"
#include "shell/makevoucher/MakeVoucherDlg.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/Screenshots.h"
#include "tests/support/StatementHook.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// Stands in for a real voucher run: the dialog under test asks FillLines for its lines and gets
// whatever the test put in `lines`, so the checks, the merging and the store exercised are those
// of CMakeVoucherDlg and what is installed behind it.
class LinesDlg : public CMakeVoucherDlg {
public:
    LinesDlg(platform::db::Database& database, const QString& month)
        : CMakeVoucherDlg(database, month, QString()) {
        SetExplanation(QStringLiteral("按固定资产卡片计提本月折旧，生成一张记账凭证。"));
    }
    std::vector<VoucherLineRecord> lines;
    // Counts the calls of AfterVoucherSaved, so a test can tell a stored voucher from a refused
    // one even where both leave the same fields behind.
    int saved = 0;

protected:
    bool FillLines() override {
        // The lines are handed over again at each call, which lets a test change `lines` and press
        // OK once more in the same dialog.
        for (const VoucherLineRecord& line : lines) GetLines().Add(line);
        return true;
    }
    void AfterVoucherSaved() override { ++saved; }
};

// Holds one open dialog for March over a small chart. A test types the date with Fill, presses OK
// and compares Stored(), the messages and the dialog's `saved` count.
class MakeVoucherDlgTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The ledger's numbering, chart check and store behind the dialog.
        InstallLedgerDialogs();
        // The chart is replaced by five accounts so that each refusal has a known cause: 1001 has
        // the sub-account 1001-1 and is therefore not of the lowest level, and 9999 is absent.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"1001", "1001-1", "1403", "1602", "5502"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                             .arg(QLatin1String(code)));
        dialog = std::make_unique<LinesDlg>(Db(), QStringLiteral("03"));
        // Two credits of 30 and 20 on the same account balance one debit of 50, so the default
        // lines form a valid voucher and also need merging. The third value is the side, 1 for
        // debit and -1 for credit.
        dialog->lines = {{"折旧", "1602", -1, 30, 0, ""},
                         {"折旧", "1602", -1, 20, 0, ""},
                         {"折旧", "5502", 1, 50, 0, ""}};
        ShowActive(dialog.get());
    }
    // The control numbers are those of the dialog's fields, not account codes. The voucher number,
    // control 1004, is left as the dialog proposed it.
    void Fill(const QString& year, const QString& month, const QString& day,
              const QString& attachments) {
        Retype(dialog.get(), 1001, year);
        Retype(dialog.get(), 1002, month);
        Retype(dialog.get(), 1003, day);
        Retype(dialog.get(), 1005, attachments);
    }
    // Puts the stored state into one string: the count of voucher headers, a bar, then each
    // numbered row of P0 as month and number, row, account, side, amount and quantity. "0|" means
    // that neither a header nor a line was stored; a header without lines gives "1|". Rows with a
    // blank voucher number are left out, as they belong to no voucher.
    QString Stored() {
        QStringList rows;
        for (platform::db::Recordset set(
                 Db(), QStringLiteral("Select TT,CER,RN,KNO,F,MY,NU From P0 Where CER<>'' "
                                      "Order By TT,CER,RN"));
             !set.IsEOF(); set.MoveNext())
            rows << QStringLiteral("%1%2:%3:%4:%5:%6:%7")
                        .arg(set.GetText(0), set.GetText(1))
                        .arg(set.GetLong(2))
                        .arg(set.GetText(3))
                        .arg(set.GetLong(4))
                        .arg(set.GetDouble(5))
                        .arg(set.GetDouble(6));
        return QString::number(Count(QStringLiteral("Select Count(*) From CerDir"))) + u'|' +
               rows.join(u' ');
    }
    QString Number() { return qobject_cast<QLineEdit*>(Control(dialog.get(), 1004))->text(); }

    std::unique_ptr<LinesDlg> dialog;
};

TEST_F(MakeVoucherDlgTest, DateAttachmentsAndClosedMonthRefusedInOrder) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog.get(), 1001))->text(), "2007");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog.get(), 1002))->text(), "03");
    EXPECT_EQ(Number(), "0001");
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(Control(dialog.get(), 1007))->isReadOnly());
    // Closes the months up to February after the dialog was built, so the last case passes only if
    // the closed month is read when OK is pressed.
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    // Each row is refused with one message and puts the focus on the field to correct. The order
    // shows in 1899, which lies outside the ledger's year 2007 as well but is reported as an
    // unsuitable year, while 2008-03-15 is a real date and fails only for the year.
    const struct {
        const char* year;
        const char* month;
        const char* day;
        const char* attachments;
        const char* message;
        int focus;
    } cases[] = {
        {"2007", "4", "31", "1", "日期不合适！", 1003},
        {"2007", "4", "", "1", "日期不合适！", 1003},
        {"2007", "13", "1", "1", "月份不合适！", 1002},
        {"1899", "4", "1", "1", "年份不合适！", 1001},
        {"2008", "3", "15", "1", "时间不在本年度内！", 1003},
        {"2007", "4", "30", "", "未录入附件数！", 1005},
        {"2007", "2", "28", "1", "本月已作月结，不能再作凭证！", 1003},
    };
    // The same dialog serves all rows, since a refused OK leaves it open; the messages are cleared
    // so that each row sees just its own.
    for (const auto& c : cases) {
        messages.Clear();
        Fill(c.year, c.month, c.day, c.attachments);
        ClickButton(dialog.get(), IDOK);
        EXPECT_TRUE(dialog->isVisible()) << c.message;
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ((dialog.get())->window()->focusWidget(), Control(dialog.get(), c.focus))
            << c.message;
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog.get(), 1003))->text(), "28");  // padded
    EXPECT_EQ(Stored(), "0|");
    EXPECT_EQ(dialog->saved, 0);
    ExpectScreenshot(dialog.get(), "make_voucher_796");
}

// Another program closes March after the dialog has checked the month, as the save begins: the
// save refuses it in the same words, the day is where to change it, and nothing is stored.
TEST_F(MakeVoucherDlgTest, MonthClosedByAnotherProgramAsTheSaveBeginsIsRefused) {
    Fill("2007", "3", "31", "1");
    auto other = platform::db::Database::Open(Db().Name());
    // The other connection has to write before BEGIN IMMEDIATE takes the write lock, as afterwards
    // its update would find the file busy. ActionRefused below confirms that the update went
    // through.
    StatementHook hook(Db(), QStringLiteral("BEGIN IMMEDIATE"),
                       [&] { other->Execute(QStringLiteral("Update SysTab Set MM=3")); });
    ClickButton(dialog.get(), IDOK);
    // If the save began with some other statement the hook would not run, and the test would no
    // longer cover a month closed at that moment.
    ASSERT_TRUE(hook.Ran());
    EXPECT_FALSE(hook.ActionRefused());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{"本月已作月结，不能再作凭证！"});
    EXPECT_EQ(dialog->window()->focusWidget(), Control(dialog.get(), 1003));
    EXPECT_EQ(Stored(), "0|");
    EXPECT_EQ(dialog->saved, 0);
}

// The save with the disk failing at each write, sync and truncate, full or with an I/O error (the
// last sync comes after the journal is finished, the voucher stored): the message says whether
// the file holds the voucher, and the dialog ends as after a save exactly when it does.
TEST_F(MakeVoucherDlgTest, ASaveTheDiskFailsUnderSaysWhetherTheFileHoldsTheVoucher) {
    using namespace platform::db::test;
    // This dialog was built on the session's present database, which is about to be opened anew,
    // so it has to go first.
    dialog.reset();
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    // Counts through a connection of its own, so the answer is what the file holds and not what
    // the session believes it wrote.
    const auto vouchersInFile = [&] {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleLong(*reader, QStringLiteral("Select Count(*) From CerDir"));
    };
    bool sawStored = false;
    // The dialog ends as after a save.
    const auto saved = [&] {
        EXPECT_EQ(vouchersInFile(), 1);
        EXPECT_EQ(dialog->saved, 1);
        EXPECT_FALSE(dialog->isVisible());
    };
    const int failedRuns = FailEachCall(
        *disk,
        [&] {
            // An earlier run may have stored its voucher before the fault came. Clearing headers
            // and numbered lines lets a count of 0 or 1 speak for this run alone; rows without a
            // voucher number stay.
            Db().Execute(QStringLiteral("Delete From CerDir"));
            Db().Execute(QStringLiteral("Delete From P0 Where CER<>''"));
            messages.Clear();
            // A new dialog for each run, because a stored voucher closes the old one and `saved`
            // has to start from 0.
            dialog = std::make_unique<LinesDlg>(Db(), QStringLiteral("03"));
            dialog->lines = {{"折旧", "1602", -1, 50, 0, ""}, {"折旧", "5502", 1, 50, 0, ""}};
            ShowActive(dialog.get());
            Fill("2007", "3", "31", "1");
        },
        [&] { ClickButton(dialog.get(), IDOK); },
        [&](FailingDisk::Fault fault) {
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_GE(texts.size(), 1);
            const QString shown = texts.front();
            const qint32 stored = vouchersInFile();
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    saved();
                    EXPECT_EQ(texts.value(1), "凭证生成完毕！");
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(stored, 0);
                    EXPECT_EQ(dialog->saved, 0);
                    EXPECT_TRUE(dialog->isVisible());
                    break;
                // Here the message leaves open whether the voucher was stored, so the count in the
                // file is not checked; the dialog must merely not behave as after a save.
                case Told::Unknown:
                    EXPECT_EQ(dialog->saved, 0);
                    EXPECT_TRUE(dialog->isVisible());
                    break;
                case Told::Nothing:
                    break;
            }
        },
        saved);
    EXPECT_GT(failedRuns, 0);
    EXPECT_TRUE(sawStored) << "no fault came after the voucher was stored";
    // The order matters: the dialog uses the database, and the database was opened through the
    // failing disk, so they are released in that sequence before the year file is opened again
    // without it.
    dialog.reset();
    app.GetSession().CloseDatabase();
    disk.reset();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

// Six lines become four. Lines with the same memo, account and side are added up, so 1403 debit is
// 100 + 50 = 150 with quantity 4 + 2 = 6, and 1602 credit is 30 + 20 = 50. The debit and credit of
// 1403 are not set off against each other. Debits come first, each side in the order in which its
// accounts first appeared.
TEST_F(MakeVoucherDlgTest, LinesAreMergedOrderedAndStoredOnce) {
    dialog->lines.push_back({"入库", "1403", 1, 100, 4, ""});
    dialog->lines.push_back({"入库", "1403", 1, 50, 2, ""});
    dialog->lines.push_back({"出库", "1403", -1, 150, 6, ""});
    Fill("2007", "3", "31", "2");
    ClickButton(dialog.get(), IDOK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{"凭证生成完毕！"});
    EXPECT_EQ(dialog->saved, 1);
    EXPECT_EQ(Stored(),
              "1|030001:1:5502:1:50:0 030001:2:1403:1:150:6 030001:3:1602:-1:50:0 "
              "030001:4:1403:-1:150:6");
    EXPECT_EQ(Text("Select T+'|'+OPP+'|'+MK+'|'+LY From CerDir"), "20070331|101|0|0");
    EXPECT_EQ(Count("Select Max(PN) From CerDir"), 2);
}

TEST_F(MakeVoucherDlgTest, NothingIsStoredWhenAnyPartIsRefused) {
    Fill("2007", "3", "10", "1");
    // This line also leaves debits of 55 against credits of 50, yet the account is the one thing
    // reported.
    dialog->lines.push_back({"现金", "1001", 1, 5, 0, ""});
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{"会计科目(1001)非最低级！"});
    messages.Clear();
    dialog->lines.back().KNO = "9999";
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{"会计科目(9999)不存在！"});

    messages.Clear();
    // Both accounts are acceptable, but lines with neither amount nor quantity do not count, so
    // nothing is left to store.
    dialog->lines = {{"零", "1001-1", 1, 0, 0, ""}, {"零", "1602", -1, 0, 0, ""}};
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{"没有生成有效的分录行！"});

    messages.Clear();
    dialog->lines = {{QString(21, QChar(u'长')), "1001-1", 1, 5, 0, ""},
                     {"贷", "1602", -1, 5, 0, ""}};
    ClickButton(dialog.get(), IDOK);  // the memo is over its width: the engine refuses the line
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(Stored(), "0|");

    // Computed amounts and quantities beyond 13 integer digits: 1e20 + 1e20 + 100 against
    // 1e20 + 1e20 would balance in doubles.
    const struct {
        // In the first case the extra 100 is lost, because neighbouring doubles near 1e20 lie
        // 16384 apart, so a comparison of the sums could not catch it; the limit on digits must.
        // In the second the amount of 5 fits and the quantity of 1e15, with 16 digits, is refused
        // in words of its own.
        std::vector<VoucherLineRecord> lines;
        const char* refusal;
    } computed[] = {
        {{{"借", "1001-1", 1, 1e20, 0, ""},
          {"借", "5502", 1, 1e20 + 100, 0, ""},
          {"贷", "1602", -1, 2e20, 0, ""}},
         "会计科目(1001-1)：金额超过13位整数，不能接受！"},
        {{{"借", "1001-1", 1, 5, 1e15, ""}, {"贷", "1602", -1, 5, 0, ""}},
         "会计科目(1001-1)：数量或外币金额超过13位整数，不能接受！"},
    };
    for (const auto& c : computed) {
        messages.Clear();
        dialog->lines = c.lines;
        ClickButton(dialog.get(), IDOK);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(Stored(), "0|");
    }

    // A number that is taken.
    Db().Execute(
        QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                       "Values('20070301','03','0001','102','',0,'0','0','0')"));
    messages.Clear();
    // The lines are valid and balanced, so the number 0001 already used in March is the one reason
    // left to refuse.
    dialog->lines = {{"借", "1001-1", 1, 5, 0, ""}, {"贷", "1602", -1, 5, 0, ""}};
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{"该凭证号已存在，不能存盘！"});
    EXPECT_EQ((dialog.get())->window()->focusWidget(), Control(dialog.get(), 1004));
    // The single header is the one inserted above; the refused voucher added neither a header nor
    // a line.
    EXPECT_EQ(Stored(), "1|");
    EXPECT_EQ(dialog->saved, 0);
    EXPECT_TRUE(dialog->isVisible());
}

// With B and month 4 typed, the button looks past B001 and B002 of April and offers B003. The
// dialog was opened for March, where category B has no voucher, so the result shows that the typed
// month counts. The month typed as 4 is shown as 04 afterwards.
TEST_F(MakeVoucherDlgTest, NextNumberFollowsTheTypedCategoryAndMonth) {
    for (const char* sql : {"Insert Into CerCls(CNO,NA) Values('A','收')",
                            "Insert Into CerCls(CNO,NA) Values('B','付')",
                            "Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                            "Values('20070401','04','B001','102','',0,'0','0','0')",
                            "Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                            "Values('20070401','04','B002','102','',0,'0','0','0')"})
        Db().Execute(QString::fromUtf8(sql));
    Retype(dialog.get(), 1004, "B");
    Retype(dialog.get(), 1002, "4");
    ClickButton(dialog.get(), 1006);
    EXPECT_EQ(Number(), "B003");
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog.get(), 1002))->text(), "04");
    EXPECT_EQ((dialog.get())->window()->focusWidget(), Control(dialog.get(), 1004));
}

}  // namespace
