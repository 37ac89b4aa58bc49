// Dialog 861: the proposed code, the code and name checks, and the opening block in its three
// layouts with what OK writes into the year data file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "tests/ledger/accountdlg/AccountDlgFixture.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/WindowPlacement.h"

namespace {

using platform::app::IDOK;

// Each test here has the same shape: the rows are prepared by SQL, one dialog is opened on the
// same data file, its controls are worked by id, and the outcome is read back from the tables. The
// dialog's own fields show just the input side, so tests of a confirmed save check the stored rows
// or the full code as well.
class AccountEdit : public AccountDlgFixture {
protected:
    // An empty level stands for the top of the chart; otherwise it is the code of the account
    // above. The opening mode is set before the dialog is shown, so the layout is settled when a
    // test first looks at it. The caller owns the dialog and can therefore still read result()
    // after it has closed.
    std::unique_ptr<CAccountEditDlg> Edit(const QString& level, const QString& code, bool isNew,
                                          bool opening = true) {
        auto dialog = std::make_unique<CAccountEditDlg>(kLedger, Db(), level, code, isNew);
        dialog->SetOpeningMode(opening);
        ShowActive(dialog.get());
        return dialog;
    }
    // isVisible() is also false while a parent widget is hidden, so the answer tells something
    // about the control just as long as the dialog itself is on screen.
    static bool Shown(const QWidget* dialog, int id) { return Control(dialog, id)->isVisible(); }
};

TEST_F(AccountEdit, WithoutARememberedPlaceItOpensCentredOnTheAccountDialog) {
    QMainWindow main;
    main.setGeometry(0, 0, 780, 560);
    main.show();
    QDialog accounts(&main);
    accounts.setGeometry(40, 60, 420, 300);
    ShowActive(&accounts);
    // A place remembered by an earlier dialog would override the centring, so an empty memory is
    // put in for this test. It is a local object reached through a global pointer, so the previous
    // one has to be put back before the function returns. EXPECT rather than ASSERT is used in
    // between because a failure must not skip that step.
    CRectMemory& before = ui::WindowRectMemory();
    CRectMemory empty;
    ui::SetWindowRectMemory(&empty);
    {
        // The inner block ends the dialog's life while the empty memory is still installed, so
        // nothing it might store on the way out can reach the shared one.
        CAccountEditDlg dialog(kLedger, Db(), QString(), QString(), true, &accounts);
        ShowActive(&dialog);
        const QPoint offset = dialog.frameGeometry().center() - accounts.frameGeometry().center();
        // The tolerance is the sum of both distances: an offset of (2,-2) passes, (3,2) does not.
        // It leaves room for halved odd sizes, not for a dialog placed by another rule.
        EXPECT_LE(offset.manhattanLength(), 4)
            << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    }
    ui::SetWindowRectMemory(&before);
}

TEST_F(AccountEdit, ProposesTheNextNumberOfTheLevel) {
    AddAccounts({"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009", "2001"});
    for (int i = 1; i <= 9; ++i) AddAccount({qPrintable(QStringLiteral("1001-%1").arg(i))});
    // Under a prefix of 22 characters the last segment has 3: 1000 does not fit.
    const QString deep = QStringLiteral("2001-11111-2222-33333");
    AddAccount({qPrintable(deep)});
    AddAccount({qPrintable(deep + "-999")});
    // The proposal is the highest last segment of the level plus one. Under 1001 that is 9 + 1 =
    // 10, and under 1002, which has no sub-accounts, it is 1. At the top 2001 gives 2002, so the
    // gap at 1010 is not filled. In the deep level 999 + 1 would make a code of 26 characters
    // where 25 fit, so 999 stays although it is taken.
    struct Case {
        QString level;
        const char* proposal;
    } cases[] = {{"1001", "10"}, {"1002", "1"}, {"", "2002"}, {deep, "999"}};
    for (const Case& c : cases) {
        auto dialog = Edit(c.level, QString(), true);
        EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kCode), QString::fromUtf8(c.proposal))
            << c.level.toStdString();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("增加新账户..."));
    }
}

TEST_F(AccountEdit, TheCodeIsANumberOfAtLeastOne) {
    auto dialog = Edit(QString(), QString(), true, false);
    Retype(dialog.get(), CAccountEditDlg::kCode, QStringLiteral("0"));
    Retype(dialog.get(), CAccountEditDlg::kName, QStringLiteral("现金"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(messages.Texts(), QStringList{"账户代码不能为空值或小于1！"});
    EXPECT_TRUE(dialog->isVisible());
    // A refused OK puts the focus back on the field at fault. The window's focusWidget() is asked
    // because it names that field even when the window is not the active one.
    EXPECT_EQ((dialog.get())->window()->focusWidget(),
              Control(dialog.get(), CAccountEditDlg::kCode));
    EXPECT_EQ(Count("Select Count(*) From Subt"), 0);

    // The same dialog goes on after the refusal, which shows that the first attempt left nothing
    // half done. The code is taken as a number, so 007 is stored and reported as 7.
    Retype(dialog.get(), CAccountEditDlg::kCode, QStringLiteral("007"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->GetFullCode(), QStringLiteral("7"));
    // Str() keeps a leading place for the sign, hence the blank before the level 1. The fields not
    // typed by the user are expected as 0, not as empty text.
    EXPECT_EQ(Text("Select KNO+'|'+NA+'|'+OP+'|'+FZ+'|'+DL+'|'+Str(CLAS) From Subt"),
              QStringLiteral("7|现金|0|0|0| 1"));
}

TEST_F(AccountEdit, AZeroBalanceRemovesTheRowAndALeafWriteRemovesItsParentsRow) {
    AddAccounts({"1001", "1001-1", "1002"});
    AddOpening("1001", 1, 300);  // left behind on the parent
    AddOpening("1001-1", 1, 100);
    AddOpening("1002", -1, 50);

    auto leaf = Edit("1001", "1001-1", false);
    EXPECT_EQ(leaf->GetLayout(), 1);
    EXPECT_EQ(leaf->windowTitle(), QStringLiteral("修改账户代码、名称和期初数..."));
    EXPECT_EQ(TextOf(leaf.get(), CAccountEditDlg::kAmount), QStringLiteral("100.00"));
    EXPECT_EQ((leaf.get())->window()->focusWidget(), Control(leaf.get(), CAccountEditDlg::kAmount));
    // Saving 120 on the leaf has to do two things: replace its own 100 and drop the 300 still
    // standing on 1001, which would otherwise be counted besides its sub-account. The row of 1002
    // proves that the deletion stops at this branch.
    Retype(leaf.get(), CAccountEditDlg::kAmount, QStringLiteral("120"));
    ClickButton(leaf.get(), 1);
    EXPECT_EQ(leaf->result(), IDOK);
    EXPECT_EQ(OpeningRows(), (QStringList{"1001-1 1 120 0", "1002 -1 50 0"}));

    // The stored direction -1 comes back as the credit button. Typing 0 then deletes the row
    // instead of keeping one with a zero amount, and the row of 1001-1 has to survive that.
    auto zero = Edit(QString(), "1002", false);
    EXPECT_TRUE(
        qobject_cast<QRadioButton*>(Control(zero.get(), CAccountEditDlg::kCredit))->isChecked());
    Retype(zero.get(), CAccountEditDlg::kAmount, QStringLiteral("0"));
    ClickButton(zero.get(), 1);
    EXPECT_EQ(OpeningRows(), QStringList{"1001-1 1 120 0"});
}

TEST_F(AccountEdit, ANameChangeWritesTheQuantityBackUnchanged) {
    AddAccount({"1243", "1", "件"});
    // Four decimals are the finest step the quantity field shows, so a round trip through its text
    // has to give the same number again.
    AddOpening("1243", 1, 100, 1.2345);
    auto dialog = Edit(QString(), "1243", false);
    EXPECT_EQ(dialog->GetLayout(), 2);
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kQuantity), QStringLiteral("1.2345"));
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kUnit), QStringLiteral("件"));
    Retype(dialog.get(), CAccountEditDlg::kName, QStringLiteral("库存商品"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(Column("NA", "1243"), QStringLiteral("库存商品"));
    // The comparison runs in the database on the stored number, so a quantity that was altered
    // while it passed through the edit field would not be found, even if it looked the same when
    // printed.
    EXPECT_EQ(Count("Select Count(*) From P0 Where NU=1.2345"), 1);
    EXPECT_EQ(OpeningRows(), QStringList{"1243 1 100 1.2345"});
}

TEST_F(AccountEdit, QuantityPriceAndAmountFollowEachOther) {
    AddAccount({"1243", "1", "件"});
    auto dialog = Edit(QString(), "1243", false);
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kQuantityLabel), QStringLiteral("数    量："));
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kPriceLabel), QStringLiteral("单    价："));
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kAmountLabel), QStringLiteral("金    额："));
    Retype(dialog.get(), CAccountEditDlg::kQuantity, QStringLiteral("3"));
    // The calculation happens when a field is left, not while typing, so the test has to move the
    // focus to see it. Leaving the amount gives the price: 10 / 3, rounded to four decimals, is
    // 3.3333.
    Retype(dialog.get(), CAccountEditDlg::kAmount, QStringLiteral("10"));
    Control(dialog.get(), CAccountEditDlg::kName)->setFocus();  // leaving the amount
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kPrice), QStringLiteral("3.3333"));
    // Leaving the price gives the amount: 3 * 2.555 = 7.665, which goes up to 7.67. The price
    // itself is not among the values checked in the row; quantity and amount are what is kept.
    Retype(dialog.get(), CAccountEditDlg::kPrice, QStringLiteral("2.555"));
    Control(dialog.get(), CAccountEditDlg::kName)->setFocus();  // leaving the price
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kAmount), QStringLiteral("7.67"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(OpeningRows(), QStringList{"1243 1 7.67 3"});
}

TEST_F(AccountEdit, ForeignCurrencyAccountsShowTheirCurrency) {
    // The account below holds the currency's number 01 and not its name, so the unit text has to
    // be looked up in this row. For kind 1 the same column holds the unit itself, as 件 in the
    // tests above.
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('01','美元','')"));
    AddAccount({"1002", "2", "01"});
    auto dialog = Edit(QString(), "1002", false);
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kQuantityLabel), QStringLiteral("外 币 数："));
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kPriceLabel), QStringLiteral("汇    率："));
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kAmountLabel), QStringLiteral("本 位 币："));
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kUnit), QStringLiteral("美元"));
}

TEST_F(AccountEdit, AParentShowsNoOpeningBlock) {
    AddAccounts({"1001", "1001-1"});
    // Opening mode is on here as in the other tests, yet the sub-account alone is enough to switch
    // to layout 0: a balance belongs to the leaves, and a parent's is their sum.
    auto dialog = Edit(QString(), "1001", false);
    EXPECT_EQ(dialog->GetLayout(), 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("修改账户代码和名称..."));
    EXPECT_FALSE(Shown(dialog.get(), CAccountEditDlg::kAmount));
    EXPECT_FALSE(Shown(dialog.get(), CAccountEditDlg::kDebit));
}

TEST_F(AccountEdit, AFirstSubAccountTakesOverItsParentsOpeningRow) {
    AddAccounts({"1001"});
    AddOpening("1001", 1, 300);
    // The new account will inherit the 300 of 1001 when it is saved. A balance typed here would
    // compete with that row, so layout 0 is used although the account will be a leaf.
    auto dialog = Edit("1001", "", true);
    EXPECT_EQ(dialog->GetLayout(), 0);
    EXPECT_EQ(TextOf(dialog.get(), CAccountEditDlg::kCode), QStringLiteral("1"));
    Retype(dialog.get(), CAccountEditDlg::kName, QStringLiteral("人民币"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(dialog->GetFullCode(), QStringLiteral("1001-1"));
    EXPECT_EQ(OpeningRows(), QStringList{"1001-1 1 300 0"});

    // The second one may take its own balance.
    auto second = Edit("1001", "1001-1", true);
    // For a new account the code passed in is the one it starts from: 1001-1 lends its name to the
    // dialog but not its amount, which stays empty. The parent has no row left to hand down by
    // now, so the balance can be entered.
    EXPECT_EQ(second->GetLayout(), 1);
    EXPECT_EQ(TextOf(second.get(), CAccountEditDlg::kName), QStringLiteral("人民币"));
    EXPECT_TRUE(TextOf(second.get(), CAccountEditDlg::kAmount).isEmpty());
    Retype(second.get(), CAccountEditDlg::kName, QStringLiteral("美元"));
    Retype(second.get(), CAccountEditDlg::kAmount, QStringLiteral("25.5"));
    ClickButton(second.get(), CAccountEditDlg::kCredit);
    ClickButton(second.get(), 1);
    EXPECT_EQ(second->GetDirection(), -1);
    EXPECT_EQ(OpeningRows(), (QStringList{"1001-1 1 300 0", "1001-2 -1 25.5 0"}));
}

TEST_F(AccountEdit, WithoutBusinessMonthOneTheAccountChangesButNotItsBalance) {
    AddAccounts({"1001"});
    AddOpening("1001", 1, 300);
    // This setting row is what the balance write depends on. The account is saved first and
    // separately, so OK still succeeds: 1001 becomes 1009 and its row follows, but the amount
    // remains 300 and the 5 just typed is dropped with a message.
    Db().Execute(QStringLiteral("Delete From SysCsTab Where CS=4 And CSN=1"));
    auto dialog = Edit(QString(), "1001", false);
    Retype(dialog.get(), CAccountEditDlg::kCode, QStringLiteral("1009"));
    Retype(dialog.get(), CAccountEditDlg::kAmount, QStringLiteral("5"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(messages.Texts(), QStringList{"请先设置业务月，否则不能保存期初余额。"});
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(OpeningRows(), QStringList{"1009 1 300 0"});  // moved with the account, unchanged
}

TEST_F(AccountEdit, AGeneratorAccountOfCategoryAKeepsItsBalanceLocked) {
    // The fourth value is the mark that locks the balance. The layout stays 1, so the amount can
    // still be read; the controls are disabled, not hidden.
    AddAccount({"1131", "0", "", "a"});
    auto dialog = Edit(QString(), "1131", false);
    EXPECT_EQ(dialog->GetLayout(), 1);
    EXPECT_FALSE(Control(dialog.get(), CAccountEditDlg::kAmount)->isEnabled());
    EXPECT_FALSE(Control(dialog.get(), CAccountEditDlg::kDebit)->isEnabled());
}

// Alt+S confirms and Alt+X cancels from every kind of control the dialog holds: its masked edits
// (code, name, the three numbers), a direction button and the other button. Alt+S presses 确认
// as a click does: the field left first does its leaving work (a typed price gives the amount).
TEST_F(AccountEdit, AltAndTheButtonsLetterWorkWhereverTheFocusIs) {
    // All cases start from amount 100 and quantity 4, a price of 25. A quantity of 5 leaves the
    // amount alone, a price of 30 gives 4 * 30 = 120, and an amount of 90 keeps the quantity. The
    // code is retyped unchanged so that the account is not renumbered, and a null text means there
    // is nothing to type.
    const struct {
        int focus;
        const char* typed;
        const char* opening;  // after Alt+S
    } cases[] = {
        {CAccountEditDlg::kCode, "1243", "1243 1 100 4"},
        {CAccountEditDlg::kName, "库存", "1243 1 100 4"},
        {CAccountEditDlg::kQuantity, "5", "1243 1 100 5"},
        {CAccountEditDlg::kPrice, "30", "1243 1 120 4"},
        {CAccountEditDlg::kAmount, "90", "1243 1 90 4"},
        {CAccountEditDlg::kCredit, nullptr, "1243 -1 100 4"},
        {platform::app::IDCANCEL, nullptr, "1243 1 100 4"},
    };
    AddAccount({"1243", "1", "件"});
    for (const auto& c : cases) {
        // Cancel comes first, so the row and the name are unchanged when the confirming pass
        // starts. The opening row is rebuilt for each pass, but the account is not: a name saved
        // in one case lasts into the next, which is why the current name is read before the dialog
        // opens.
        for (const Qt::Key letter : {Qt::Key_X, Qt::Key_S}) {
            Db().Execute(QStringLiteral("Delete From P0"));
            AddOpening("1243", 1, 100, 4);
            const QString name = Column("NA", "1243");
            auto dialog = Edit(QString(), "1243", false);
            ASSERT_TRUE(WaitUntilActive(dialog.get()));
            QWidget* control = Control(dialog.get(), c.focus);
            // The radio button is no QPushButton and takes the mouse branch: the click both gives
            // it the focus and selects credit, which is the change that its case expects to be
            // saved.
            if (qobject_cast<QPushButton*>(control))
                control->setFocus(Qt::TabFocusReason);  // a click would press it
            else
                QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                                  control->rect().center());
            if (c.typed) Retype(dialog.get(), c.focus, QString::fromUtf8(c.typed));
            ASSERT_EQ(QApplication::focusWidget(), control) << c.focus;
            QTest::keyClick(control, letter, Qt::AltModifier);
            // The key may be handled through the event loop, so the test waits for the dialog to
            // disappear before it reads the result and the tables.
            QTRY_VERIFY2(!dialog->isVisible(), qPrintable(QString::number(c.focus)));
            if (letter == Qt::Key_X) {
                EXPECT_EQ(dialog->result(), platform::app::IDCANCEL) << c.focus;
                EXPECT_EQ(OpeningRows(), QStringList{"1243 1 100 4"}) << c.focus;
                EXPECT_EQ(Column("NA", "1243"), name);
            } else {
                EXPECT_EQ(dialog->result(), IDOK) << c.focus;
                EXPECT_EQ(OpeningRows(), QStringList{QString::fromUtf8(c.opening)}) << c.focus;
                if (c.focus == CAccountEditDlg::kName) {
                    EXPECT_EQ(Column("NA", "1243"), QStringLiteral("库存"));
                }
            }
        }
    }
}

TEST_F(AccountEdit, ScreenshotsOfTheThreeLayouts) {
    // One account for each layout: 1001 is a parent (0), 1002 a plain leaf (1) and 1243 a leaf
    // with quantities (2). The two leaves get balances so that their opening blocks are drawn with
    // figures.
    AddAccounts({"1001", "1001-1", "1002"});
    AddAccount({"1243", "1", "件"});
    AddOpening("1243", 1, 100, 4);
    AddOpening("1002", 1, 88);
    const struct {
        const char* code;
        const char* name;
    } shots[] = {{"1001", "dialog861_layout0"},
                 {"1002", "dialog861_layout1"},
                 {"1243", "dialog861_layout2"}};
    for (const auto& shot : shots) {
        auto dialog = Edit(QString(), QString::fromUtf8(shot.code), false);
        ExpectScreenshot(dialog.get(), QString::fromUtf8(shot.name));
    }
}

}  // namespace
