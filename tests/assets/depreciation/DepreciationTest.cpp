// The depreciation run that turns every card into one voucher through dialog 796.

#include <QApplication>
#include <QLineEdit>

#include "assets/AssetsModule.h"
#include "assets/depreciation/dialogs/DepreciationDlg.h"
#include "shell/app/SettingsDialogs.h"
#include "tests/assets/support/DepreciationBooks.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/CWaitPopup.h"

using namespace platform::app;

namespace {

using DepreciationRunTest = DepreciationBooks;

// Whether the please-wait picture is on the screen.
bool WaitPictureShown() {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QString::number(CWaitPopup::kTemplateId))
            return true;
    return false;
}

// The expense of one account is one line; each card's credit is a line of its own that names the
// card, so that the ledger keeps what each card was charged.
TEST_F(DepreciationRunTest, CardsSharingAccountsGiveOneDebitAndACreditEach) {
    Card("161-1");
    Card("161-2");
    Post("161-1", 1, 6100);
    Post("161-2", 1, 12100);
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{"凭证生成完毕！"});
    EXPECT_EQ(
        Lines(),
        "计提03月折旧:521:1:300 计提03月折旧(161-1):165:-1:100 计提03月折旧(161-2):165:-1:200");
}

// A card alone on its accumulated-depreciation account owns the account's balance.
TEST_F(DepreciationRunTest, TheCapChargesExactlyWhatIsLeft) {
    Card("161-1");
    Card("161-2", "166");
    Card("161-3", "166");  // purchase not posted: V is 0
    Post("161-1", 1, 6100);
    Post("165", -1, 5950);  // 50 left of 6000
    Run();
    EXPECT_EQ(Lines(), "计提03月折旧:521:1:50 计提03月折旧(161-1):165:-1:50");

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

// However many cards are left out, the end message names every one.
TEST_F(DepreciationRunTest, TheEndMessageNamesEveryCardLeftOut) {
    Card("161-1");
    Post("161-1", 1, 6100);
    QStringList said{kVoucherMade};
    for (int i = 10; i < 40; ++i) {
        const QString code = QStringLiteral("161-%1").arg(i);
        Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,nu) "
                                    "Values('%1','165','521','0','200612',5,1,0,1)")
                         .arg(code));
        said << QStringLiteral("卡片%1：科目%1到03月没有已记账的原值。").arg(code);
    }
    EXPECT_EQ(RunFromTheMenu("03"), QStringList{said.join(u'\n')});
    EXPECT_EQ(Lines(), "计提03月折旧:521:1:100 计提03月折旧(161-1):165:-1:100");
}

}  // namespace
