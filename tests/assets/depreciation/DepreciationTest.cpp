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
        for (const char* code : {"161", "161-1", "161-2", "161-3", "165", "521"})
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
    std::unique_ptr<CDepreciationDlg> dialog;
};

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

TEST_F(DepreciationRunTest, TheCapChargesExactlyWhatIsLeft) {
    Card("161-1");
    Card("161-2", "165");
    Card("161-3", "165");  // purchase not posted: V is 0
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

}  // namespace
