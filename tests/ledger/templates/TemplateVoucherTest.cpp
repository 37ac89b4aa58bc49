// Vouchers made from entry templates: account expansion in code order at the line's place, the
// zero rule, passes with running totals, failed formulas leaving their line out; dialog 877 run
// step by step and the voucher view's entry point.

#include <gtest/gtest.h>

#include <QPushButton>

#include "ledger/templates/EntryTemplateDlg.h"
#include "ledger/templates/TemplateVoucherDlg.h"
#include "ledger/templates/TemplateVoucherEntry.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CQvListCtrl.h"

namespace {

// Stores a small chart and one entry template, runs the template for 31 March 2007 and compares
// the voucher lines that come out. The early tests drive the run object directly through RunAll,
// the later ones go through the dialog and the call the voucher view uses. SetUp stores only the
// head of template 3, so a test has to add its lines with AddLine before it starts a run. Texts
// flattens the result, so that one comparison covers order, memo, account, side, amount and
// quantity together.
class TemplateVoucher : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The level in CLAS is the number of hyphens plus one: 1001 gets 1, 1122-02-01 gets 3. The
        // sub-accounts of 1122 go in as 03, 01, 02, so that a result in code order cannot come
        // from the order of insertion.
        for (const char* code : {"1001", "1002", "1122", "1122-03", "1122-01", "1122-02",
                                 "1122-02-01", "1403", "6001", "6601"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','科目',%2)")
                             .arg(QLatin1String(code))
                             .arg(QString::fromLatin1(code).count(u'-') + 1));
        // a posted opening row, so that fetch functions have something to read
        Db().Execute(
            "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
            "Values('20070101','',0,'','1001',1,800,0,'4','01','101','0','0')");
        // The third value, 7, comes back as the fetch flag in the voucher view test.
        ASSERT_TRUE(InsertEntryTemplate({"3", "月末计提", 7}, Db()));
    }
    // The memo is a formula like the amount and the quantity, so fixed text needs its own quotes:
    // "\"计提\"" evaluates to 计提.
    void AddLine(const char* rn, const char* account, int direction, const char* amount,
                 const char* quantity = "", const char* memo = "\"计提\"") {
        ASSERT_TRUE(InsertEntryTemplateLine(
            "3", {rn, memo, account, direction, 0, amount, quantity}, Db()));
    }
    // The run to its end; the lines as "account side amount quantity".
    QStringList RunAll(QStringList* warnings = nullptr) {
        CTemplateVoucherRun run(Db(), "3", 2007, 3, 31);
        EXPECT_EQ(run.Start([&](const QString& text) {
            if (warnings) *warnings << text;
        }),
                  CTemplateVoucherRun::kStarted);
        // Without a pause one call goes through every line and every pass, and true means that the
        // run is finished.
        EXPECT_TRUE(run.Step(false));
        return Texts(run.Result());
    }
    static QStringList Texts(const CVoucherLineArray& lines) {
        QStringList texts;
        for (int i = 0; i < lines.GetSize(); ++i)
            texts << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(lines[i].MRY, lines[i].KNO)
                         .arg(lines[i].F)
                         .arg(lines[i].MY)
                         .arg(lines[i].NU);
        return texts;
    }
};

TEST_F(TemplateVoucher, PatternsExpandToLowestLevelAccountsInCodeOrder) {
    AddLine("1", "1001", 1, "100");
    AddLine("2", "1122", -1, "10");  // 1122-02 has a sub-account itself
    AddLine("3", "6001;6601", 1, "5");
    AddLine("4", "", 1, "5");         // a blank pattern makes nothing
    AddLine("5", "9999", 1, "5");     // matches nothing
    AddLine("6", "100?", 1, "7");     // a pattern
    AddLine("7", "#nosuch", 1, "7");  // refused by the condition builder
    QStringList warnings;
    EXPECT_EQ(RunAll(&warnings),
              QStringList({"计提 1001 1 100 0", "计提 1122-01 -1 10 0", "计提 1122-02-01 -1 10 0",
                           "计提 1122-03 -1 10 0", "计提 6001 1 5 0", "计提 6601 1 5 0",
                           "计提 1001 1 7 0", "计提 1002 1 7 0"}));
    EXPECT_EQ(warnings, QStringList{"科目“#nosuch”出错！"});
}

TEST_F(TemplateVoucher, ZeroRuleRoundingAndFailedFormulas) {
    AddLine("1", "1001", 1, "0.004");         // 0.00: no line
    AddLine("2", "1002", 1, "0.006");         // 0.01
    AddLine("3", "1403", 1, "0", "2");        // amount 0 with a quantity: a line
    AddLine("4", "6001", 1, "1/0", "2");      // the amount fails: no line, whatever the quantity
    AddLine("5", "6601", 1, "5", "1/0");      // the quantity fails
    AddLine("6", "6601", 1, "5", "", "1/0");  // the memo fails
    // All three formulas count here: yjm(1001) reads the 800 posted in SetUp, which makes 1800,
    // the quantity is rounded to four decimals, 0.1235, and pk() puts the line's account into the
    // memo.
    AddLine("7", "6601", -1, "yjm(1001)+1000", "0.123456", "\"科目\"+pk()");
    EXPECT_EQ(RunAll(), QStringList({"计提 1002 1 0.01 0", "计提 1403 1 0 2",
                                     "科目6601 6601 -1 1800 0.1235"}));
}

TEST_F(TemplateVoucher, ALaterPassBalancesTheLinesBefore) {
    AddLine("1", "1002", 1, "120");
    AddLine("2", "1001", -1, "1:p()-dp()");  // waits for pass 1
    AddLine("3", "6601", 1, "30");
    AddLine("4", "6001", -1, "40");
    // The waiting line comes last although it is second in the template, and its totals include
    // the lines that follow it there: 120 + 30 on side 1 less 40 on side -1 gives 110.
    EXPECT_EQ(RunAll(), QStringList({"计提 1002 1 120 0", "计提 6601 1 30 0", "计提 6001 -1 40 0",
                                     "计提 1001 -1 110 0"}));
}

TEST_F(TemplateVoucher, DialogRunsLineByLineAndConfirms) {
    AddLine("1", "1002", 1, "120");
    AddLine("2", "1001", -1, "1:p()-dp()");
    AddLine("3", "6601", 1, "0");  // evaluated, left out
    CTemplateVoucherDlg dialog(Db(), "3", 2007, 3, 31);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "利用分录模板--(3)月末计提：自动生成凭证");
    auto* run = dialog.GetDlgItemAs<QPushButton>(platform::app::IDOK);
    EXPECT_EQ(run->text(), "开始(&S)");
    // Pause has to be pressed before the start. Otherwise the first press runs through all lines,
    // as in the voucher view test below.
    ClickButton(&dialog, CTemplateVoucherDlg::kPause);
    // each press evaluates one line; line 2 of pass 1 is skipped in pass 0 without stopping
    const QStringList accounts{"1002", "6601", "1001"};
    // The list shows the line just evaluated, with its account in row 2. The third press finishes
    // the run, so the button turns from continue to confirm.
    for (int press = 0; press < 3; ++press) {
        ClickButton(&dialog, platform::app::IDOK);
        EXPECT_EQ(dialog.ResultList().GetItemText(2, 1), accounts[press]);
        EXPECT_EQ(run->text(), press < 2 ? "继续(&S)" : "确认(&S)");
    }
    // Column 1 holds the evaluated value and column 2 the formula it came from.
    EXPECT_EQ(dialog.ResultList().GetItemText(6, 1), "120");
    EXPECT_EQ(dialog.ResultList().GetItemText(6, 2), "1:p()-dp()");
    EXPECT_EQ(dialog.ResultList().GetItemText(4, 1), "贷");
    ExpectScreenshot(&dialog, QStringLiteral("ledger-template-voucher-877"));
    ClickButton(&dialog, platform::app::IDOK);
    EXPECT_EQ(dialog.result(), platform::app::IDOK);
    // 6601 was shown in the list during the run, but its amount of 0 keeps it out of the lines
    // handed over.
    EXPECT_EQ(Texts(dialog.Lines()), QStringList({"计提 1002 1 120 0", "计提 1001 -1 120 0"}));
    ASSERT_FALSE(app.LogRows().empty());
    EXPECT_EQ(app.LogRows().back(),
              std::make_pair(105, QStringLiteral("使用分录模板“月末计提”生成记账凭证")));
}

TEST_F(TemplateVoucher, MissingTemplateOrLinesCloseAsCancelled) {
    {
        CTemplateVoucherDlg dialog(Db(), "3", 2007, 3, 31);
        ShowActive(&dialog);
        // The template exists but has no lines, which is noticed only when the run is started.
        ClickButton(&dialog, platform::app::IDOK);
        QTRY_VERIFY(!dialog.isVisible());
        EXPECT_EQ(dialog.result(), platform::app::IDCANCEL);
    }
    EXPECT_EQ(messages.Texts(), QStringList{"此模板未定义凭证分录行！"});
    messages.Clear();
    CTemplateVoucherDlg dialog(Db(), "8", 2007, 3, 31);
    // An unknown template closes the dialog on showing, without a press. The wait lets the event
    // loop carry the closing out.
    dialog.show();
    QTRY_VERIFY(!dialog.isVisible());
    EXPECT_EQ(dialog.result(), platform::app::IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{"无此凭证分录模板！"});
}

TEST_F(TemplateVoucher, TheVoucherViewTakesTheLinesAndTheFetchFlag) {
    AddLine("1", "1002", 1, "120");
    AddLine("2", "1001", -1, "1:p()-dp()");
    QStringList typed;
    QString flag;
    // The target gives the voucher's date and two callbacks, one called for each line and one for
    // the fetch flag, so the test needs no real voucher.
    TemplateVoucherTarget target{
        2007, 3, 31,
        [&](const VoucherLineRecord& line) { typed << line.KNO + u' ' + QString::number(line.MY); },
        [&](const QString& value) { flag = value; }};
    WithModalDialog([&] { EXPECT_TRUE(MakeVoucherFromTemplateNumber(Db(), "3", target, nullptr)); },
                    [](QWidget* dialog) {
                        ClickButton(dialog, platform::app::IDOK);  // start: all lines done
                        ClickButton(dialog, platform::app::IDOK);  // confirm
                    });
    EXPECT_EQ(typed, QStringList({"1002 120", "1001 120"}));
    EXPECT_EQ(flag, "7");

    // Cancel leaves the voucher untouched.
    typed.clear();
    // Emptied so that values left from the confirmed run cannot hide a call made after Cancel.
    flag.clear();
    WithModalDialog(
        [&] { EXPECT_FALSE(MakeVoucherFromTemplateNumber(Db(), "3", target, nullptr)); },
        [](QWidget* dialog) { ClickButton(dialog, platform::app::IDCANCEL); });
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_TRUE(flag.isEmpty());
}

}  // namespace
