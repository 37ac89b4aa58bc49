// The depreciation run that turns every card into one voucher through dialog 796.

#include <QApplication>
#include <QLineEdit>

#include "assets/AssetsModule.h"
#include "assets/depreciation/dialogs/DepreciationDlg.h"
#include "ledger/module/LedgerDialogs.h"
#include "platform/db/Recordset.h"
#include "shell/app/SettingsDialogs.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/CWaitPopup.h"

using namespace platform::app;

namespace {

class DepreciationRunTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The ledger's numbering, chart check and store behind the voucher dialog.
        InstallLedgerDialogs();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"161", "161-1", "161-2", "161-3", "165", "166", "521"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                             .arg(QLatin1String(code)));
    }
    void Post(const char* code, int side, double amount, const char* month = "01") {
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('2007%4','0009',1,'','%1',%2,%3,0,'4','%4','101',"
                                    "'0','0')")
                         .arg(QLatin1String(code))
                         .arg(side)
                         .arg(amount)
                         .arg(QLatin1String(month)));
    }
    // A straight-line card of life 5 years, period 1, bought in December 2006.
    void Card(const char* code, const char* mo = "165", double residual = 100) {
        Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,nu) "
                                    "Values('%1','%2','521','0','200612',5,1,%3,1)")
                         .arg(QLatin1String(code), QLatin1String(mo))
                         .arg(residual));
    }
    void Run() {
        dialog = std::make_unique<CDepreciationDlg>(Db(), QStringLiteral("03"));
        ShowActive(dialog.get());
        Retype(dialog.get(), 1003, QStringLiteral("31"));
        Retype(dialog.get(), 1005, QStringLiteral("0"));
        ClickButton(dialog.get(), IDOK);
    }
    QString Lines() {
        QStringList rows;
        for (platform::db::Recordset set(Db(), QStringLiteral("Select MRY,KNO,F,MY From P0 Where "
                                                              "MK='0' Order By RN"));
             !set.IsEOF(); set.MoveNext())
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(set.GetText(0), set.GetText(1))
                        .arg(set.GetLong(2))
                        .arg(set.GetDouble(3));
        return rows.join(u' ');
    }
    // 设置 → 计提固定资产折旧 in the main window, as a person runs it: the month typed over the one
    // proposed, day 28, no attachments, 确认. The texts of the messages it showed.
    QStringList RunFromTheMenu(const char* month) {
        if (!app.GetQvMainFrm()) {
            InstallFixedAssets();
            GrantRights({"0001", "0131"});
            EXPECT_TRUE(app.CreateMainFrame());
            app.GetQvMainFrm()->show();
        }
        messages.Clear();
        WithModalDialog(
            [&] {
                ChooseMenuItem(app.GetQvMainFrm(),
                               {QStringLiteral("设置(&S)"), QStringLiteral("计提固定资产折旧...")});
            },
            [&](QWidget* window) {
                Retype(window, CMakeVoucherDlg::kMonth, QString::fromLatin1(month));
                Retype(window, CMakeVoucherDlg::kDay, QStringLiteral("28"));
                Retype(window, CMakeVoucherDlg::kAttachments, QStringLiteral("0"));
                ClickButton(window, IDOK);
                if (window->isVisible()) ClickButton(window, IDCANCEL);
            });
        return messages.Texts();
    }
    // The voucher made, reviewed and posted: from now on it counts in the balances.
    void PostTheVouchers() {
        Db().Execute(QStringLiteral("Update P0 Set MK='4' Where MK='0'"));
        Db().Execute(QStringLiteral("Update CerDir Set MK='4'"));
    }
    // The balance an account opens the year with (an opening row: no voucher number).
    void Opening(const QString& code, int side, double amount) {
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('20070101','    ',0,'期 初 余 额','%1',%2,%3,0,'4',"
                                    "'01','101','0','0')")
                         .arg(code)
                         .arg(side)
                         .arg(amount, 0, 'f', 2));
    }
    std::unique_ptr<CDepreciationDlg> dialog;
};

// A card of a book: its cost as its account's opening balance.
struct BookCard {
    const char* code;
    const char* mo;
    const char* method;
    const char* bought;
    double life;    // years, or the total work
    double period;  // months, or the period's work
    double residual;
    double cost;
};

// A run of a book's month and what it gives: the voucher's lines and the messages shown.
struct BookRun {
    const char* month;
    const char* lines;
    QStringList said;
};

const QString kDone = QStringLiteral("凭证生成完毕！");

// Whether the please-wait picture is on the screen.
bool WaitPictureShown() {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QString::number(CWaitPopup::kTemplateId))
            return true;
    return false;
}

TEST_F(DepreciationRunTest, CardsSharingAccountsGiveOneDebitAndOneCredit) {
    Card("161-1");
    Card("161-2");
    Post("161-1", 1, 6100);
    Post("161-2", 1, 12100);
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{"凭证生成完毕！"});
    EXPECT_EQ(Lines(), "计提03月折旧:521:1:300 计提03月折旧:165:-1:300");
}

// A card alone on its accumulated-depreciation account owns the account's balance.
TEST_F(DepreciationRunTest, TheCapChargesExactlyWhatIsLeft) {
    Card("161-1");
    Card("161-2", "166");
    Card("161-3", "166");  // purchase not posted: V is 0
    Post("161-1", 1, 6100);
    Post("165", -1, 5950);  // 50 left of 6000
    Run();
    EXPECT_EQ(Lines(), "计提03月折旧:521:1:50 计提03月折旧:165:-1:50");

    // Fully depreciated: nothing is due, and no voucher is made.
    messages.Clear();
    Db().Execute(QStringLiteral("Delete From P0 Where MK='0'"));
    Db().Execute(QStringLiteral("Delete From CerDir"));
    Post("165", -1, 50);
    Run();
    // The refusal says, card by card, why nothing was due.
    EXPECT_EQ(messages.Texts(),
              QStringList{"未生成有效的会计分录行！\n"
                          "卡片161-1：已提足折旧（原值减残值减累计折旧已无余额）。\n"
                          "卡片161-2：科目161-2到03月没有已记账的原值。\n"
                          "卡片161-3：科目161-3到03月没有已记账的原值。"});
    EXPECT_EQ(Lines(), "");
    ExpectScreenshot(dialog.get(), "depreciation_796");
}

TEST_F(DepreciationRunTest, ASecondRunOfTheMonthAsksBeforeMakingAnotherVoucher) {
    Card("161-1");
    Post("161-1", 1, 6100);
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{"凭证生成完毕！"});
    const QString question = QStringLiteral("03月已生成过折旧凭证，还要再生成一张吗？");

    messages.Clear();
    messages.Answer(IDNO);
    Run();
    ASSERT_EQ(messages.Texts(), QStringList{question});
    EXPECT_EQ(messages.Shown()[0].buttons, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 1);
    EXPECT_TRUE(dialog->isVisible());

    messages.Clear();
    messages.Answer(IDYES);
    Run();
    EXPECT_EQ(messages.Texts(), (QStringList{question, "凭证生成完毕！"}));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 2);
}

TEST_F(DepreciationRunTest, ARunWithoutALineSaysWhyForEachCard) {
    Card("161-1");
    Db().Execute(
        QStringLiteral("Update AST Set BT='200703' Where KNO='161-1'"));  // starts in April
    Card("161-2");
    Db().Execute(QStringLiteral("Update AST Set zt=0 Where KNO='161-2'"));  // a period of nothing
    Post("161-1", 1, 6100);
    Post("161-2", 1, 6100);
    Run();
    EXPECT_EQ(messages.Texts(),
              QStringList{"未生成有效的会计分录行！\n"
                          "卡片161-1：购建年月200703之后才开始计提折旧。\n"
                          "卡片161-2：本期折旧额为零（使用年限或总工作量已满、折旧计提期为零，"
                          "或折旧方法不正确）。"});
    EXPECT_TRUE(dialog->isVisible());

    messages.Clear();
    Db().Execute(QStringLiteral("Delete From AST"));
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{"未生成有效的会计分录行！\n没有固定资产卡片。"});
}

TEST_F(DepreciationRunTest, NoWaitPictureStaysOnScreenWithItsMessages) {
    // Whether the picture was shown while each message was.
    QList<bool> waiting;
    const auto look = [&] { waiting << WaitPictureShown(); };
    messages.Answer(IDOK, look);  // no card: no line
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{"未生成有效的会计分录行！\n没有固定资产卡片。"});

    Card("161-1", "");  // an account that does not exist
    Post("161-1", 1, 6100);
    messages.Answer(IDOK, look);
    Run();
    Db().Execute(QStringLiteral("Update AST Set MO='165'"));
    messages.Answer(IDOK, look);  // made
    Run();
    messages.Answer(IDNO, look);  // the question before a second voucher of the month
    Run();
    EXPECT_EQ(messages.Texts(),
              (QStringList{"未生成有效的会计分录行！\n没有固定资产卡片。", "会计科目()不存在！",
                           "凭证生成完毕！", "03月已生成过折旧凭证，还要再生成一张吗？"}));
    EXPECT_EQ(waiting, (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(WaitPictureShown());
}

TEST_F(DepreciationRunTest, ACardWithoutAccumulatedAccountIsRefusedByItsAccount) {
    Card("161-1", "");
    Post("161-1", 1, 6100);
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{"会计科目()不存在！"});
    EXPECT_EQ(Lines(), "");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DepreciationRunTest, TheSettingsCommandOpensTheRunOnItsMonth) {
    InstallFixedAssets();
    ASSERT_TRUE(GetSettingsDialogs().depreciation);
    QString month, explanation;
    WithModalDialog([&] { GetSettingsDialogs().depreciation(Db(), QStringLiteral("05")); },
                    [&](QWidget* window) {
                        month = qobject_cast<QLineEdit*>(Control(window, 1002))->text();
                        explanation = window->windowTitle();
                        ClickButton(window, IDCANCEL);
                    });
    EXPECT_EQ(month, "05");
    EXPECT_EQ(explanation, "生成会计记账凭证");
}

// Books with several cards, each run through 设置 → 计提固定资产折旧 month after month, each
// voucher posted before the next month's run. A card's charge is capped by its own accumulated
// depreciation: the balance of its accumulated-depreciation account when it is alone on it, else
// what its method gave it so far; each card charged nothing or less than its method gives is
// named under "凭证生成完毕！".
TEST_F(DepreciationRunTest, EachCardIsCappedByItsOwnAccumulatedDepreciation) {
    const QString notStarted = QStringLiteral("卡片161-2：购建年月200701之后才开始计提折旧。");
    const QString lifeOver = QStringLiteral(
        "卡片161-1：本期折旧额为零（使用年限或总工作量已满、折旧计提期为零，或折旧方法不正确）。");
    const QString unitsOfWork = QStringLiteral(
        "卡片%1：工作量法没有以前各期工作量的记录，与其他卡片共用累计折旧科目165，其已提折旧按原值"
        "减残值的比例分得该科目余额中其他卡片已提折旧以外的部分，为%2。");
    const QString capped =
        QStringLiteral("卡片%1：按折旧方法本期应提%2，只提了原值减残值减已提折旧%3后剩余的%4。");
    const struct {
        const char* name;
        std::vector<BookCard> cards;
        double accumulated;  // 165's opening balance, credit
        double corrected;    // credited to 166 by hand in January
        std::vector<BookRun> runs;
    } books[] = {
        // 380 a month from January 2006, its 12 months of 2006 in the opening balance; the second
        // card 95 a month from February 2007.
        {"two straight-line cards on one account",
         {{"161-1", "165", "0", "200512", 5, 1, 1200, 24000},
          {"161-2", "165", "0", "200701", 4, 1, 240, 4800}},
         4560,
         0,
         {{"01", "计提01月折旧:521:1:380 计提01月折旧:165:-1:380", {kDone + u'\n' + notStarted}},
          {"02", "计提02月折旧:521:1:475 计提02月折旧:165:-1:475", {kDone}},
          {"03", "计提03月折旧:521:1:475 计提03月折旧:165:-1:475", {kDone}}}},
        // 1,000 over 24 months from February 2005 (41.67 a month) ends in January 2007; beside it
        // the sum of the years' digits in its second year (66.67) and the double-declining
        // balance in its second year (120). The opening balance holds what each was given.
        {"three methods, one card's life ending",
         {{"161-1", "165", "0", "200501", 2, 1, 100, 1100},
          {"161-2", "165", "2", "200512", 5, 1, 100, 3100},
          {"161-3", "165", "3", "200512", 5, 1, 0, 6000}},
         958.41 + 999.96 + 2400,
         0,
         {{"01",
           "计提01月折旧:521:1:228.26 计提01月折旧:165:-1:228.26",
           {kDone + u'\n' + capped.arg("161-1", "41.67", "958.41", "41.59")}},
          {"02",
           "计提02月折旧:521:1:186.67 计提02月折旧:165:-1:186.67",
           {kDone + u'\n' + lifeOver}}}},
        // Alone on 166, the card owns its balance, a correction by hand included: 50 of 6,000 are
        // left. The other card on 165 is charged in full.
        {"a card alone on its account, corrected by hand",
         {{"161-1", "166", "0", "200612", 5, 1, 100, 6100},
          {"161-2", "165", "0", "200612", 5, 1, 100, 6100}},
         0,
         5950,
         {{"03",
           "计提03月折旧:521:1:150 计提03月折旧:166:-1:50 计提03月折旧:165:-1:100",
           {kDone + u'\n' + capped.arg("161-1", "100.00", "5950.00", "50.00")}}}},
        // Beside a straight-line card given 200 so far, two units-of-work cards share the rest of
        // 3,140 in proportion to their cost less residual value, 2,000 and 1,000: 1,960 and 980,
        // which leave 40 and 20 of the 100 and 50 their period's work gives.
        {"units of work on a shared account",
         {{"161-1", "165", "0", "200612", 5, 1, 100, 6100},
          {"161-2", "165", "1", "200612", 1000, 50, 100, 2100},
          {"161-3", "165", "1", "200612", 1000, 50, 100, 1100}},
         3140,
         0,
         {{"03",
           "计提03月折旧:521:1:160 计提03月折旧:165:-1:160",
           {QStringList{kDone, capped.arg("161-2", "100.00", "1960.00", "40.00"),
                        unitsOfWork.arg(QStringLiteral("161-2"), QStringLiteral("1960.00")),
                        capped.arg("161-3", "50.00", "980.00", "20.00"),
                        unitsOfWork.arg(QStringLiteral("161-3"), QStringLiteral("980.00"))}
                .join(u'\n')}}}},
    };
    for (const auto& book : books) {
        SCOPED_TRACE(book.name);
        Db().Execute(QStringLiteral("Delete From AST"));
        Db().Execute(QStringLiteral("Delete From P0"));
        Db().Execute(QStringLiteral("Delete From CerDir"));
        for (const BookCard& card : book.cards) {
            Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,nu) "
                                        "Values('%1','%2','521','%3','%4',%5,%6,%7,1)")
                             .arg(QLatin1String(card.code), QLatin1String(card.mo),
                                  QLatin1String(card.method), QLatin1String(card.bought))
                             .arg(card.life)
                             .arg(card.period)
                             .arg(card.residual));
            Opening(QLatin1String(card.code), 1, card.cost);
        }
        if (book.accumulated > 0) Opening(QStringLiteral("165"), -1, book.accumulated);
        if (book.corrected > 0) Post("166", -1, book.corrected);
        for (const BookRun& run : book.runs) {
            SCOPED_TRACE(run.month);
            EXPECT_EQ(RunFromTheMenu(run.month), run.said);
            EXPECT_EQ(Lines(), QString::fromUtf8(run.lines));
            PostTheVouchers();
        }
    }
}

// Of many cards left out, the end message names ten and says that there are more.
TEST_F(DepreciationRunTest, TheEndMessageNamesTenCardsLeftOut) {
    Card("161-1");
    Post("161-1", 1, 6100);
    QStringList said{kDone};
    for (int i = 10; i < 22; ++i) {
        const QString code = QStringLiteral("161-%1").arg(i);
        Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,nu) "
                                    "Values('%1','165','521','0','200612',5,1,0,1)")
                         .arg(code));
        if (i < 20) said << QStringLiteral("卡片%1：科目%1到03月没有已记账的原值。").arg(code);
    }
    said << QStringLiteral("……");
    EXPECT_EQ(RunFromTheMenu("03"), QStringList{said.join(u'\n')});
    EXPECT_EQ(Lines(), "计提03月折旧:521:1:100 计提03月折旧:165:-1:100");
}

}  // namespace
