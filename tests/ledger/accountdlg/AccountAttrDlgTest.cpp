// Dialog 862: one account or several, what several accounts share, and that OK changes only what
// the user decided.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "ledger/accounts/dialogs/AccountAttrDlg.h"
#include "tests/ledger/accountdlg/AccountDlgFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/Screenshots.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;

// The two Attributes overloads differ in their arguments: a level with a list of codes opens the
// dialog, a single code reads that account's row back. Tests open with the first, press OK and
// compare with the second.
class AccountAttributes : public AccountDlgFixture {
protected:
    // An empty level means accounts at the top of the chart; otherwise it is the code of the
    // parent whose children are edited. The test owns the returned dialog, so result() can still
    // be read after a button has closed it.
    std::unique_ptr<CAccountAttrDlg> Attributes(const QString& level, const QStringList& codes) {
        auto dialog = std::make_unique<CAccountAttrDlg>(kLedger, Db(), level, codes);
        ShowActive(dialog.get());
        return dialog;
    }
    // The cast gives null when the id belongs to another kind of control, and callers use the
    // pointer unchecked, so pass check box ids only.
    static QCheckBox* Box(const QWidget* dialog, int id) {
        return qobject_cast<QCheckBox*>(Control(dialog, id));
    }
    // "FZ FZN DL DLF DLW" of the account.
    QString Attributes(const QString& code) {
        // Str keeps a leading blank for the sign of a number that isn't negative, so DLF 1 and DLW
        // 8 read as "0  0  1  8" while DLF -1 and DLW 6 read as "0  1 -1  6". An empty FZN leaves
        // two blanks after FZ.
        return Text("Select FZ+' '+FZN+' '+DL+' '+Str(DLF)+' '+Str(DLW) From Subt Where KNO='" +
                    code + "'");
    }
    // Gives the currency list exactly two entries; the tests call it before they open the dialog.
    void AddCurrency() {
        Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('01','美元','')"));
        Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('02','日元','')"));
    }
};

// Both accounts have FZ 1, so the quantity box is plainly checked, but their units differ and the
// edit stays empty. OK must read that empty edit as undecided and not write it over 件 and 吨.
TEST_F(AccountAttributes, SeveralUnitsStayEachAccountsOwn) {
    AddAccount({"1243", "1", "件"});
    AddAccount({"1244", "1", "吨"});
    auto dialog = Attributes(QString(), {"1243", "1244"});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("账户属性设置、修改"));
    EXPECT_TRUE(Box(dialog.get(), CAccountAttrDlg::kQuantity)->isChecked());
    EXPECT_TRUE(TextOf(dialog.get(), CAccountAttrDlg::kUnit).isEmpty());
    // DL is 0 in both accounts, so the box is unchecked rather than partially checked, which is
    // kept for accounts that disagree.
    EXPECT_EQ(Box(dialog.get(), CAccountAttrDlg::kMultiColumn)->checkState(), Qt::Unchecked);
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(Column("FZN", "1243"), QStringLiteral("件"));
    EXPECT_EQ(Column("FZN", "1244"), QStringLiteral("吨"));

    // A unit typed for both is given to both.
    auto again = Attributes(QString(), {"1243", "1244"});
    TypeInto(again.get(), CAccountAttrDlg::kUnit, QStringLiteral("kg"));
    ClickButton(again.get(), 1);
    EXPECT_EQ(Column("FZN", "1243"), QStringLiteral("kg"));
    EXPECT_EQ(Column("FZN", "1244"), QStringLiteral("kg"));
}

// The accounts already carry currency codes, but this test adds no currency to choose from. The
// controls are disabled, and OK must not take that for a wish to clear FZ and FZN.
TEST_F(AccountAttributes, WithoutCurrenciesForeignAccountingIsLeftAlone) {
    AddAccount({"1002", "2", "01"});
    AddAccount({"1003", "2", "02"});
    auto dialog = Attributes(QString(), {"1002", "1003"});
    EXPECT_FALSE(Control(dialog.get(), CAccountAttrDlg::kCurrency)->isEnabled());
    EXPECT_FALSE(Control(dialog.get(), CAccountAttrDlg::kCurrencyList)->isEnabled());
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(Attributes("1002"), QStringLiteral("2 01 0  0  0"));
    EXPECT_EQ(Attributes("1003"), QStringLiteral("2 02 0  0  0"));
}

// With one account an empty unit can't mean that several units differ, so OK refuses it. The test
// then goes on in the same dialog to the currency branch.
TEST_F(AccountAttributes, ASingleAccountMustNameItsUnitOrCurrency) {
    AddCurrency();
    AddAccounts({"1001"});
    auto dialog = Attributes(QString(), {"1001"});
    ClickButton(dialog.get(), CAccountAttrDlg::kQuantity);
    EXPECT_TRUE(Control(dialog.get(), CAccountAttrDlg::kUnit)->isEnabled());
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(messages.Texts(), QStringList{"你已设置了数量金额式核算，请确定计量单位。"});
    // The refusal also moves the focus to the edit that has to be filled and leaves the dialog
    // open for another try.
    EXPECT_EQ((dialog.get())->window()->focusWidget(),
              Control(dialog.get(), CAccountAttrDlg::kUnit));
    EXPECT_TRUE(dialog->isVisible());

    // Foreign currency turns quantities off; the combo offers "code name".
    ClickButton(dialog.get(), CAccountAttrDlg::kCurrency);
    EXPECT_FALSE(Box(dialog.get(), CAccountAttrDlg::kQuantity)->isChecked());
    auto* list = qobject_cast<QComboBox*>(Control(dialog.get(), CAccountAttrDlg::kCurrencyList));
    // An assertion that ends the test, because the next lines read entry 1.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), QStringLiteral("02   日元"));
    // The list shows code and name, but only the code "02" ends up in FZN, as the row read back
    // below shows.
    ASSERT_TRUE(ChooseInDropDown(list, list->itemText(1)));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(dialog->result(), IDOK);
    // Under no multi-column parent the side is credit and the width 0.
    EXPECT_EQ(Attributes("1001"), QStringLiteral("2 02 0 -1  0"));
}

// 1001 has the sub-account 1001-1 and 1002 has none. Both are edited together, yet only 1002 gets
// FZ 1 and the unit; 1001 keeps "0".
TEST_F(AccountAttributes, QuantityAccountingReachesOnlyTheLeaf) {
    AddAccounts({"1001", "1001-1", "1002"});
    auto dialog = Attributes(QString(), {"1001", "1002"});
    ClickButton(dialog.get(), CAccountAttrDlg::kQuantity);
    TypeInto(dialog.get(), CAccountAttrDlg::kUnit, QStringLiteral("件"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(Column("FZ", "1001"), QStringLiteral("0"));
    EXPECT_EQ(Column("FZ", "1002"), QStringLiteral("1"));
    EXPECT_EQ(Column("FZN", "1002"), QStringLiteral("件"));
}

TEST_F(AccountAttributes, UndecidedMultiColumnBooksStayAsTheyWere) {
    // The fifth value is DL, so 1001 is a multi-column parent. Its children disagree in all three
    // settings: DL 0 and 1, DLF 1 and -1, DLW 8 and 6.
    AddAccount({"1001", "0", "", "0", "1"});
    AddAccount({"1001-1", "0", "", "0", "0", 1, 8});
    AddAccount({"1001-2", "0", "", "0", "1", -1, 6});
    auto dialog = Attributes("1001", {"1001-1", "1001-2"});
    QCheckBox* multi = Box(dialog.get(), CAccountAttrDlg::kMultiColumn);
    QCheckBox* side = Box(dialog.get(), CAccountAttrDlg::kDebitColumn);
    EXPECT_EQ(multi->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(side->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Control(dialog.get(), CAccountAttrDlg::kWidth)->isEnabled());
    // OK without any decision: both rows must come back with their own DL, DLF and DLW.
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(Attributes("1001-1"), QStringLiteral("0  0  1  8"));
    EXPECT_EQ(Attributes("1001-2"), QStringLiteral("0  1 -1  6"));

    // One click decides: the box is a plain check box from then on.
    auto again = Attributes("1001", {"1001-1", "1001-2"});
    // A click on the partially checked box makes it checked, which stands for DLF 1. The
    // multi-column box isn't touched and stays undecided.
    ClickButton(again.get(), CAccountAttrDlg::kDebitColumn);
    EXPECT_FALSE(Box(again.get(), CAccountAttrDlg::kDebitColumn)->isTristate());
    EXPECT_EQ(Box(again.get(), CAccountAttrDlg::kDebitColumn)->checkState(), Qt::Checked);
    Retype(again.get(), CAccountAttrDlg::kWidth, QStringLiteral("12"));
    ClickButton(again.get(), 1);
    // Side and width were decided, so both rows get DLF 1 and DLW 12, and 1001-2 changes from -1.
    // DL was left undecided and keeps 0 and 1.
    EXPECT_EQ(Attributes("1001-1"), QStringLiteral("0  0  1  12"));
    EXPECT_EQ(Attributes("1001-2"), QStringLiteral("0  1  1  12"));
}

TEST_F(AccountAttributes, ADeletedAccountCancels) {
    AddAccounts({"1001"});
    auto dialog = Attributes(QString(), {"1001"});
    // The row vanishes while the dialog is open, so OK has to notice this when it saves. It ends
    // with IDCANCEL, which tells the caller that nothing was changed.
    Db().Execute(QStringLiteral("Delete From Subt"));
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(messages.Texts(), QStringList{"被选择对象已被删除，无法更新设置！"});
    EXPECT_EQ(dialog->result(), IDCANCEL);
}

TEST_F(AccountAttributes, Screenshot) {
    AddCurrency();
    AddAccount({"1001", "0", "", "0", "1"});
    AddAccount({"1001-1", "1", "件", "0", "0", 1, 8});
    // The temporary pointer keeps the dialog alive until the end of this statement, long enough
    // for the picture.
    ExpectScreenshot(Attributes("1001", {"1001-1"}).get(), QStringLiteral("dialog862"));
}

}  // namespace
