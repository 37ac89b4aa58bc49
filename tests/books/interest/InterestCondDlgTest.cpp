// Dialog 866, the conditions of the interest calculation, driven by control id: its refusals,
// the rate in the unit of its kind, and the years in which there is nothing to calculate.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "books/interest/InterestCondDlg.h"
#include "platform/app/MessageCodes.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"

using namespace platform::app;

namespace {

// Each test starts with three accounts and one entry of 1 March 2007, whatever the base fixture
// put into the two tables, so the account and year checks of the dialog have known data to meet.
class InterestCondDialog : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Db().Execute(QStringLiteral("Delete From P0"));
        for (const char* code : {"1001", "1002", "1002-01"})
            Db().Execute(
                QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                               "Values('%1','户',1,'0','0','','0',0,0,'','','')")
                    .arg(QLatin1String(code)));
        Db().Execute(
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                           "Values('20070301','0001',1,'','1001',1,100,0,'4','03','101',"
                           "'0','0')"));
    }
    // The rate passed in is per day whatever the kind says; the kind only chooses the unit shown.
    // The dialog is shown without a modal loop, so a test can type, click and look at visibility
    // and focus while it is open, then read result() after the confirm button.
    std::unique_ptr<CInterestCondDlg> Make(int rateKind = 0, double dailyRate = 0.3) {
        auto dialog = std::make_unique<CInterestCondDlg>(
            true, Db(), QString(), QStringLiteral("20070301"), QStringLiteral("20070331"), rateKind,
            dailyRate, 1, 1, 0, 0, 1, 0);
        ShowActive(dialog.get());
        return dialog;
    }
    static QString Text(const CInterestCondDlg& dialog, int id) {
        return dialog.GetDlgItemAs<QLineEdit>(id)->text();
    }
    // Opens the kind's drop-down list and clicks the entry.
    static void ChooseKind(CInterestCondDlg& dialog, int index) {
        // A failed assertion ends only this helper, not the test that called it, so the caller
        // goes on with the old kind and its next rate check fails too.
        auto* kind = dialog.GetDlgItemAs<QComboBox>(CInterestCondDlg::kRateKind);
        ASSERT_TRUE(ChooseInDropDown(kind, kind->itemText(index)));
    }
};

TEST_F(InterestCondDialog, ShowsTheConditionsAndHandsThemBack) {
    auto dialog = Make();
    EXPECT_EQ(dialog->windowTitle(), "Qelmar软件(利息计算)");
    EXPECT_EQ(Text(*dialog, CInterestCondDlg::kStartMonth), "03");
    EXPECT_EQ(Text(*dialog, CInterestCondDlg::kEndDay), "31");
    EXPECT_EQ(Text(*dialog, CInterestCondDlg::kRate), "0.3");
    // isVisible() is true only while the dialog itself is on screen, so these checks depend on
    // Make having shown it.
    EXPECT_TRUE(dialog->GetDlgItem(CInterestCondDlg::kIncludeUnreviewed)->isVisible());
    EXPECT_FALSE(dialog->GetDlgItem(CInterestCondDlg::kOwnRows)->isVisible());
    EXPECT_FALSE(dialog->GetDlgItem(CInterestCondDlg::kOtherRows)->isVisible());
    ExpectScreenshot(dialog.get(), QStringLiteral("interest-conditions-866"));
    ClickButton(dialog.get(), CInterestCondDlg::kActualMonths);
    ClickButton(dialog.get(), CInterestCondDlg::kCredit);
    ClickButton(dialog.get(), CInterestCondDlg::kAllLevels);
    ClickButton(dialog.get(), CInterestCondDlg::kIncludeUnreviewed);
    ClickButton(dialog.get(), CInterestCondDlg::kSkipZero);
    // The start day is retyped as a single digit, so that the value handed back has to be padded
    // from 5 to 05.
    dialog->GetDlgItemAs<QLineEdit>(CInterestCondDlg::kStartDay)->clear();
    TypeInto(dialog.get(), CInterestCondDlg::kStartDay, QStringLiteral("5"));
    ClickButton(dialog.get(), CInterestCondDlg::kConfirm);
    ASSERT_EQ(dialog->result(), IDOK);
    QString code, start, end;
    // The outputs start at -1, which no choice yields, so a value that ReadResults left untouched
    // cannot pass for the expected 0.
    int debit = -1, thirty = -1, kind = -1;
    double rate = 0;
    dialog->ReadResults(code, start, end, debit, thirty, rate, kind);
    EXPECT_EQ(start, "20070305");  // "%ld" of the three edits: no leading zero is lost
    EXPECT_EQ(end, "20070331");
    EXPECT_EQ(debit, 0);
    EXPECT_EQ(thirty, 0);
    EXPECT_DOUBLE_EQ(rate, 0.3);
    EXPECT_EQ(dialog->m_allLevels, 1);
    EXPECT_EQ(dialog->m_firstStatusFlag, 1);
    EXPECT_EQ(dialog->m_skipZero, 1);
}

TEST_F(InterestCondDialog, TheRateFollowsItsKind) {
    // A yearly 3.6 ‰ is 0.01 ‰ a day; shown monthly it is 0.3 ‰.
    auto dialog = Make(2, 0.01);
    EXPECT_EQ(Text(*dialog, CInterestCondDlg::kRate), "3.6");
    EXPECT_EQ(dialog->GetDlgItemAs<QComboBox>(CInterestCondDlg::kRateKind)->currentText(),
              "2 年利率");
    ChooseKind(*dialog, 1);
    EXPECT_EQ(Text(*dialog, CInterestCondDlg::kRate), "0.3");
    ClickButton(dialog.get(), CInterestCondDlg::kConfirm);
    ASSERT_EQ(dialog->result(), IDOK);
    QString code, start, end;
    int debit = 0, thirty = 0, kind = 0;
    double rate = 0;
    dialog->ReadResults(code, start, end, debit, thirty, rate, kind);
    EXPECT_EQ(kind, 1);
    // The rate has been through the text of the edit and a division, so it is compared with a
    // tolerance.
    EXPECT_NEAR(rate, 0.01, 1e-12);
}

TEST_F(InterestCondDialog, RefusalsKeepTheDialogOpenOnTheField) {
    // Each case spoils one field of a dialog that is otherwise acceptable. End month 02 keeps day
    // 31, so the day is blamed and gets the focus. End day 01 makes the end equal to the start,
    // 20070301, which is refused as a date as a whole, with the focus on the end year.
    const struct {
        int id;
        const char* text;
        const char* message;
        int focus;
    } cases[] = {
        {CInterestCondDlg::kStartYear, "1989", "起息日的年度不合理，请重输!",
         CInterestCondDlg::kStartYear},
        {CInterestCondDlg::kStartMonth, "13", "起息日的月份不合理，请重输!",
         CInterestCondDlg::kStartMonth},
        {CInterestCondDlg::kStartDay, "32", "起息日的日不合理，请重输!",
         CInterestCondDlg::kStartDay},
        {CInterestCondDlg::kEndMonth, "02", "止息日的日不合理，请重输!", CInterestCondDlg::kEndDay},
        {CInterestCondDlg::kEndDay, "01", "止息日不合理，请重输!", CInterestCondDlg::kEndYear},
        {CInterestCondDlg::kCode, "9", "指定账户不存在，请重输!", CInterestCondDlg::kCode},
        {CInterestCondDlg::kRate, "0", "日利率是一个千分数，且不得小于或等“0”，请重输!",
         CInterestCondDlg::kRate},
    };
    for (const auto& c : cases) {
        // A new dialog for each case keeps the wrong value of the previous one from causing the
        // refusal.
        auto dialog = Make();
        messages.Clear();
        dialog->GetDlgItemAs<QLineEdit>(c.id)->setText(QString::fromUtf8(c.text));
        ClickButton(dialog.get(), CInterestCondDlg::kConfirm);
        EXPECT_TRUE(dialog->isVisible()) << c.message;
        // Comparing the whole list also shows that checking stops at the first refusal, with one
        // message.
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(c.focus)) << c.message;
    }
    // A code matched with wildcards is accepted.
    auto dialog = Make();
    dialog->GetDlgItemAs<QLineEdit>(CInterestCondDlg::kCode)->setText(QStringLiteral("10*"));
    ClickButton(dialog.get(), CInterestCondDlg::kConfirm);
    EXPECT_EQ(dialog->result(), IDOK);
}

TEST_F(InterestCondDialog, AYearWithoutAccountsOrEntriesNeedsNoInterest) {
    // The deletions add up: in the second round P0 is still empty, so the message about accounts
    // shows that missing accounts are reported ahead of missing entries.
    for (const char* table : {"P0", "SUBT"}) {
        Db().Execute(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
        messages.Clear();
        CInterestCondDlg dialog(true, Db(), QString(), QStringLiteral("20070101"),
                                QStringLiteral("20071231"), 0, 0.3, 1, 1, 0, 0, 1, 0);
        QString code, start, end;
        int debit = 0, thirty = 0, kind = 0;
        double rate = 0;
        // Nothing here drives the dialog, so Run has to return false by itself, before it waits
        // for an answer.
        EXPECT_FALSE(dialog.Run(code, start, end, debit, thirty, rate, kind));
        EXPECT_EQ(messages.Texts(),
                  QStringList{table == QLatin1String("P0") ? "本年度无任何数据，无需计息！"
                                                           : "本年度未建立账户无需计息！"});
    }
}

}  // namespace
