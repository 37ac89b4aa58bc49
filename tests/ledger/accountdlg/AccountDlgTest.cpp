// Dialog 860 over the year data file: the opening-balance list, choosing in each mode, which
// accounts may take sub-accounts, the book query's months, copying accounts, the two charts'
// clipboards, the edit right, the commands that open dialogs 861 and 862, and the Settings opener.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "ledger/LedgerCommands.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "ledger/module/LedgerDialogs.h"
#include "shell/app/SettingsDialogs.h"
#include "tests/ledger/accountdlg/AccountDlgFixture.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::IDYES;
using namespace ui;

using AccountDialog = AccountDlgFixture;

// Follows one chart through listing, stepping down, editing an amount and stepping back, and
// checks at each stage that the sums match the level shown.
TEST_F(AccountDialog, OpeningModeListsEachSubtreesBalanceAndTheTotals) {
    AddAccounts({"1001", "1002", "1002-1", "1002-2", "1003"});
    AddAccount({"1243", "1", "件"});
    AddOpening("1001", 1, 100);
    AddOpening("1002-1", 1, 50);
    // The explicit four blanks are the other form of an empty voucher number; this row must count
    // just like those with an empty one.
    AddOpening("1002-2", -1, 80, 0, QStringLiteral("    "));
    AddOpening("1243", 1, 30, 2);
    auto dialog = Open(kLedger, 0, {}, false, true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("设置修改账户、调整年初账户余额"));
    // Only the top level is listed; 1002-1 and 1002-2 appear as part of 1002.
    EXPECT_EQ(Rows(*dialog), (QStringList{"1001", "1002", "1003", "1243"}));
    EXPECT_EQ(Rows(*dialog, 2), (QStringList{"", "", "", "2"}));
    // The price is amount by quantity: 30 / 2 = 15.00 for 1243, and empty for accounts without a
    // quantity.
    EXPECT_EQ(Rows(*dialog, 3), (QStringList{"", "", "", "15.00"}));
    EXPECT_EQ(Rows(*dialog, 4), (QStringList{"借", "贷", "平", "借"}));
    // 1002 nets its children, 50 - 80 = -30, and shows 30.00 with 贷 for credit. 1003 has no
    // balance, so its side is 平 and its amount is empty.
    EXPECT_EQ(Rows(*dialog, 5), (QStringList{"100.00", "30.00", "", "30.00"}));
    // The totals add the net balances of the rows shown: 100 + 30 = 130 debit and 30 credit.
    // Adding up the single accounts would give 180 and 80, with the same difference of 100.
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kDebitTotal), QStringLiteral("130.00"));
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kCreditTotal), QStringLiteral("30.00"));
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kBalance), QStringLiteral("100.00"));
    EXPECT_FALSE(Control(dialog.get(), CAccountDlg::kUnreviewed)->isVisible());
    EXPECT_FALSE(Control(dialog.get(), CAccountDlg::kStartMonth)->isVisible());

    // Enter on a parent shows its children; on an account without sub-accounts it edits it.
    Select(*dialog, QStringLiteral("1002"));
    PressEnter(dialog.get());
    EXPECT_EQ(dialog->GetCurrentCode(), QStringLiteral("1002"));
    // Below the top level the close button becomes a step back, and the level's code and name are
    // shown.
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kClose), QStringLiteral("&X.后退"));
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kLevel), QStringLiteral("1002  名1002"));
    Select(*dialog, QStringLiteral("1002-2"));
    // The key press doesn't return until the edit dialog is closed, so the second function does
    // the work inside it.
    WithModalDialog([&] { PressEnter(dialog.get()); },
                    [](QWidget* edit) {
                        EXPECT_EQ(edit->windowTitle(),
                                  QStringLiteral("修改账户代码、名称和期初数..."));
                        Retype(edit, CAccountEditDlg::kAmount, QStringLiteral("20"));
                        ClickButton(edit, 1);
                    });
    EXPECT_EQ(Rows(*dialog, 5), (QStringList{"50.00", "20.00"}));
    // The direction of the account last edited is kept; 1002-2 is a credit account.
    EXPECT_EQ(dialog->GetRememberedDirection(), -1);
    // A changed opening balance is logged under 101, while the chart changes in the other tests
    // are logged under 100.
    EXPECT_EQ(Log(), (std::vector<LogRow>{{101, "将(1002-2)的期初余额修改成：20"}}));
    // This is the balance of the level shown, 50 - 20 = 30, not of the whole chart.
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kBalance), QStringLiteral("30.00"));
    ClickButton(dialog.get(), CAccountDlg::kClose);  // back to the top level
    // The parent row must be worked out anew on the way back. Its amount is 30.00 as before the
    // edit, so only the side, now debit instead of credit, shows that the new value arrived.
    EXPECT_EQ(Rows(*dialog, 5).value(1), QStringLiteral("30.00"));
    EXPECT_EQ(Rows(*dialog, 4).value(1), QStringLiteral("借"));
    // On the top level the same button closes the dialog as cancelled.
    ClickButton(dialog.get(), CAccountDlg::kClose);
    EXPECT_EQ(dialog->result(), IDCANCEL);
}

// Mode 1 accepts only an account without sub-accounts and steps down into any other. Mode 2 takes
// the selected account even when it has some.
TEST_F(AccountDialog, ChooseModesDecideWhatOpenChooses) {
    AddAccounts({"1001", "1001-1", "1002"});
    auto leafOnly = Open(kLedger, 1);
    PressEnter(leafOnly.get());  // 1001 has a sub-account: it is opened
    EXPECT_TRUE(leafOnly->isVisible());
    EXPECT_EQ(leafOnly->GetCurrentCode(), QStringLiteral("1001"));
    // No row was clicked: the first row of a freshly shown level is selected, so Enter now chooses
    // 1001-1.
    PressEnter(leafOnly.get());
    EXPECT_EQ(leafOnly->result(), IDOK);
    EXPECT_EQ(leafOnly->GetChosenCode(), QStringLiteral("1001-1"));

    auto any = Open(kLedger, 2);
    ClickButton(any.get(), CAccountDlg::kOpen);
    EXPECT_EQ(any->result(), IDOK);
    EXPECT_EQ(any->GetChosenCode(), QStringLiteral("1001"));
    EXPECT_EQ(any->GetSelectedCodes(), QStringList{"1001"});

    // A start code with sub-accounts opens as the level in mode 1, a trailing "-" cut off.
    auto started = Open(kLedger, 1, QStringLiteral("1001-"));
    EXPECT_EQ(started->GetCurrentCode(), QStringLiteral("1001"));
    // The account text names the first row of the level that was opened, not the start code.
    EXPECT_EQ(TextOf(started.get(), CAccountDlg::kAccountText), QStringLiteral("1001-1"));
}

TEST_F(AccountDialog, SeveralAccountsComeBackTogether) {
    AddAccounts({"1001", "1002", "1003"});
    auto dialog =
        std::make_unique<CAccountDlg>(kLedger, &Db(), 2, QString(), false, false, 0, 1, 0, 0);
    // Set before the dialog is shown, which is why Open isn't used here.
    dialog->SetSeveralAccounts(true);
    ShowActive(dialog.get());
    Select(*dialog, QStringLiteral("1002"));
    // Row 2 is 1003; the Control key adds it to the selection instead of replacing 1002.
    ClickRow(dialog->GetList(), 2, Qt::ControlModifier);
    ClickButton(dialog.get(), CAccountDlg::kOpen);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->GetSelectedCodes(), (QStringList{"1002", "1003"}));
    // The single code is the first of the selected ones, not the one clicked last.
    EXPECT_EQ(dialog->GetChosenCode(), QStringLiteral("1002"));
}

TEST_F(AccountDialog, WhichAccountsMayTakeSubAccounts) {
    AddAccounts({"1001", "1001-1", "1002"});
    AddAccount({"1003", "2", "01"});
    AddAccount({"1004", "0", "", "b"});
    AddAccounts({"1601"});
    // The row in AST is what sets 1601 apart from 1002; both are otherwise added with the same
    // defaults.
    Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO) Values('1601','','')"));
    // The lengths are 4 + 1 + 10 + 1 + 9 = 25, so there is no room for a further dash and digit.
    const QString longest = QStringLiteral("1005-1111111111-222222222");  // 25 characters
    AddAccount({qPrintable(longest)});
    auto dialog = Open(kLedger, 0);
    // 1001 has a sub-account and 1002 could take its first one. The others are refused for their
    // currency, the OP mark "b", the AST row, the full code length and, for 1009, because it isn't
    // in the chart.
    const struct {
        QString code;
        bool canOpen;
    } cases[] = {{"1001", true},  {"1002", true},   {"1003", false}, {"1004", false},
                 {"1601", false}, {longest, false}, {"1009", false}};
    for (const auto& c : cases)
        EXPECT_EQ(dialog->HasLowerLevel(c.code), c.canOpen) << c.code.toStdString();
    Select(*dialog, QStringLiteral("1003"));
    ClickButton(dialog.get(), CAccountDlg::kDown);
    // The level stays at the top, whose code is empty.
    EXPECT_EQ(dialog->GetCurrentCode(), QString());
    Select(*dialog, QStringLiteral("1002"));
    ClickButton(dialog.get(), CAccountDlg::kDown);
    EXPECT_EQ(dialog->GetCurrentCode(), QStringLiteral("1002"));
    // An account without sub-accounts opens as an empty level, so that its first one can be added
    // there.
    EXPECT_TRUE(Rows(*dialog).isEmpty());
}

TEST_F(AccountDialog, TheBookQueryChecksItsMonths) {
    AddAccounts({"1001", "1001-1", "1002"});
    // Both query and opening are passed as true; the query wins, as the caption and IsOpeningMode
    // show.
    auto dialog = std::make_unique<CAccountDlg>(kLedger, &Db(), 3, QStringLiteral("1001-1"), true,
                                                true, 1, 1, 0, 0);
    // The date gives the year for the caption and the start month, 03 from 20070312; the end month
    // becomes 12.
    dialog->SetQueryPeriod(QStringLiteral("20070312"));
    ShowActive(dialog.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("查询选取账户"));
    EXPECT_FALSE(dialog->IsOpeningMode());
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kPeriod), QStringLiteral("查询时间：2007 年"));
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kStartMonth), QStringLiteral("03"));
    EXPECT_EQ(TextOf(dialog.get(), CAccountDlg::kEndMonth), QStringLiteral("12"));
    EXPECT_TRUE(Control(dialog.get(), CAccountDlg::kUnreviewed)->isVisible());
    EXPECT_FALSE(Control(dialog.get(), CAccountDlg::kThisAccount)->isVisible());
    EXPECT_FALSE(Control(dialog.get(), CAccountDlg::kDebitTotal)->isVisible());
    EXPECT_TRUE(Control(dialog.get(), CAccountDlg::kAccountText)->isEnabled());

    // Each case breaks one rule and names the edit that must get the focus. 3 to 2 has both months
    // in range but in the wrong order, and an empty month counts as out of range.
    const struct {
        const char* start;
        const char* end;
        const char* message;
        int focus;
    } refusals[] = {{"3", "2", "终止月份不得小于起始月份，请重输！", CAccountDlg::kEndMonth},
                    {"0", "5", "起始月份必须在1～12之内，请重输！", CAccountDlg::kStartMonth},
                    {"", "5", "起始月份必须在1～12之内，请重输！", CAccountDlg::kStartMonth},
                    {"1", "13", "终止月份必须在1～12之内，请重输！", CAccountDlg::kEndMonth}};
    for (const auto& r : refusals) {
        // Without this the message of the previous case would still be in the list, and the
        // comparison expects exactly one.
        messages.Clear();
        Retype(dialog.get(), CAccountDlg::kStartMonth, QString::fromUtf8(r.start));
        Retype(dialog.get(), CAccountDlg::kEndMonth, QString::fromUtf8(r.end));
        // Selecting this row by its code works in every round only because a refusal leaves the
        // dialog on level 1001.
        Select(*dialog, QStringLiteral("1001-1"));
        ClickButton(dialog.get(), CAccountDlg::kOpen);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(r.message)}) << r.start;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ((dialog.get())->window()->focusWidget(), Control(dialog.get(), r.focus));
        EXPECT_EQ(dialog->GetCurrentCode(), QStringLiteral("1001"));  // still on its level
    }
    Retype(dialog.get(), CAccountDlg::kStartMonth, QStringLiteral("3"));
    Retype(dialog.get(), CAccountDlg::kEndMonth, QStringLiteral("11"));
    Select(*dialog, QStringLiteral("1001-1"));
    ClickButton(dialog.get(), CAccountDlg::kOpen);
    EXPECT_EQ(dialog->result(), IDOK);
    // A month typed as one digit comes back with two, the same form that the dialog shows.
    EXPECT_EQ(dialog->GetStartMonth(), QStringLiteral("03"));
    EXPECT_EQ(dialog->GetEndMonth(), QStringLiteral("11"));
    EXPECT_EQ(dialog->GetCurrentAccountText(), QStringLiteral("1001-1"));
    // No box was clicked in this test, so the flag comes from the arguments given at construction.
    EXPECT_EQ(dialog->GetFlagA(), 1);
}

TEST_F(AccountDialog, TheMultiColumnBoxesFollowTheTypedAccount) {
    AddAccounts({"1001", "1001-1", "1002"});
    // The third of the four closing numbers is 1 here and 0 in the other query tests; this test is
    // the one that expects the multi-column box.
    auto dialog =
        std::make_unique<CAccountDlg>(kLedger, &Db(), 3, QString(), true, false, 0, 1, 1, 0);
    dialog->SetQueryPeriod(QStringLiteral("20070112"));
    ShowActive(dialog.get());
    auto* multi = Control(dialog.get(), CAccountDlg::kMultiColumn);
    auto* hide = Control(dialog.get(), CAccountDlg::kHideEmpty);
    EXPECT_TRUE(multi->isVisible());  // 1001 is selected: it has sub-accounts
    EXPECT_TRUE(hide->isVisible());
    // 1002 has no sub-accounts, so there is nothing to spread over columns. The box follows the
    // typed text, although the selected row hasn't changed.
    Retype(dialog.get(), CAccountDlg::kAccountText, QStringLiteral("1002"));
    EXPECT_FALSE(multi->isVisible());
    // Several codes joined by a semicolon bring the box back, even though the last of them has no
    // sub-accounts.
    Retype(dialog.get(), CAccountDlg::kAccountText, QStringLiteral("1001;1002"));
    EXPECT_TRUE(multi->isVisible());
    ClickButton(dialog.get(), CAccountDlg::kMultiColumn);
    // Choosing the multi-column book takes the box for hiding empty rows away.
    EXPECT_FALSE(hide->isVisible());
}

// The single-entry chart shows its own boxes in place of the one for unreviewed entries. The
// answer comes back through GetFlagA, the same getter that the general-ledger query uses.
TEST_F(AccountDialog, TheSingleEntryQueryHandsOverTheOtherAccountBox) {
    AddAccounts({"101"}, QStringLiteral("XM"));
    auto dialog =
        std::make_unique<CAccountDlg>(kSingle, &Db(), 3, QString(), true, false, 0, 1, 0, 0);
    dialog->SetQueryPeriod(QStringLiteral("20070112"));
    ShowActive(dialog.get());
    EXPECT_FALSE(Control(dialog.get(), CAccountDlg::kUnreviewed)->isVisible());
    EXPECT_TRUE(Control(dialog.get(), CAccountDlg::kThisAccount)->isVisible());
    ClickButton(dialog.get(), CAccountDlg::kOtherAccount);
    ClickButton(dialog.get(), CAccountDlg::kOpen);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->GetFlagA(), 1);
}

TEST_F(AccountDialog, ACopyLosesItsGeneratorMarks) {
    AddAccount({"1131", "0", "", "b"});
    AddAccount({"1131-1", "0", "", "b"});
    // This code begins with 1131 but is no sub-account of it, so the copy must leave it out.
    AddAccount({"11311", "0", "", "c"});
    AddAccounts({"2001"});
    auto dialog = Open(kLedger, 0);
    Select(*dialog, QStringLiteral("1131"));
    PressListKey(dialog->GetList(), Qt::Key_C, Qt::ControlModifier);
    Select(*dialog, QStringLiteral("2001"));
    ClickButton(dialog.get(), CAccountDlg::kDown);
    // The paste goes into the level that is open, so the test stops here if that isn't 2001.
    ASSERT_EQ(dialog->GetCurrentCode(), QStringLiteral("2001"));
    PressListKey(dialog->GetList(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Rows(*dialog), QStringList{"2001-1131"});
    // The pattern would also match 2001-11311, so a count of 2 shows both that the sub-account
    // came along and that 11311 did not. The conditions hold only for rows whose marks were reset.
    EXPECT_EQ(Text("Select Count(*) From Subt Where KNO Like '2001-1131*' And OP='0' And "
                   "K0='' And K1='' And DW=''"),
              QStringLiteral("2"));
    // The marks are cleared in the copies only; the source keeps OP "b" and the '1' written by
    // AddAccount.
    EXPECT_EQ(Column("OP", "1131"), QStringLiteral("b"));
    EXPECT_EQ(Column("K0", "1131"), QStringLiteral("1"));
    EXPECT_EQ(Column("OP", "11311"), QStringLiteral("c"));
    // The whole subtree is logged as one copy, named after its top account.
    EXPECT_EQ(Log(), (std::vector<LogRow>{{100, "复制：科目：1131->2001-1131"}}));

    // Rows of the general-ledger chart are not offered to the single-entry chart.
    AddAccounts({"101"}, QStringLiteral("XM"));
    auto single = Open(kSingle, 0);
    EXPECT_FALSE(single->GetList().IsCommandEnabled(ID_EDIT_PASTE));
    // The key is pressed although the command is disabled, because the shortcut must be refused as
    // well. XM still holds just 101.
    PressListKey(single->GetList(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Count("Select Count(*) From XM"), 1);
}

TEST_F(AccountDialog, WithoutTheEditRightTheChartIsOnlyBrowsed) {
    AddAccounts({"1001", "1002"});
    // Takes the place of the rights granted in SetUp, before the dialog is opened.
    GrantRights({"0112"});
    auto dialog = Open(kLedger, 0);
    for (int id :
         {CAccountDlg::kNew, CAccountDlg::kModify, CAccountDlg::kDelete, CAccountDlg::kAttributes})
        EXPECT_FALSE(Control(dialog.get(), id)->isEnabled()) << id;
    EXPECT_TRUE(Control(dialog.get(), CAccountDlg::kOpen)->isEnabled());
    // Cutting counts as a change because it would remove the account, while copying stays allowed.
    for (int id :
         {ID_LIST_NEW, ID_LIST_MODIFY, ID_LIST_DELETE, ledger::ID_ACCOUNT_ATTRIBUTES, ID_EDIT_CUT})
        EXPECT_FALSE(dialog->GetList().IsCommandEnabled(id)) << id;
    EXPECT_TRUE(dialog->GetList().IsCommandEnabled(ID_EDIT_COPY));
    QString code = QStringLiteral("1001");
    // Called directly, past the disabled buttons: both methods check the right themselves and
    // refuse without a message.
    EXPECT_FALSE(dialog->EditItem(code, false));
    EXPECT_FALSE(dialog->CanDelete(code));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(AccountDialog, NewAddsAccountsUntilCancelled) {
    AddAccounts({"1001"});
    auto dialog = Open(kLedger, 0);
    // The functions run in turn, one for each dialog that opens. Adding an account brings up the
    // next edit dialog, so one click on the button needs two of them.
    WithModalDialogs([&] { ClickButton(dialog.get(), CAccountDlg::kNew); },
                     {[](QWidget* edit) {
                          EXPECT_EQ(TextOf(edit, CAccountEditDlg::kCode), QStringLiteral("1002"));
                          Retype(edit, CAccountEditDlg::kName, QStringLiteral("银行存款"));
                          ClickButton(edit, 1);
                      },
                      [](QWidget* edit) {
                          // The proposed code moves on from the account just added, 1002 to 1003.
                          // Cancelling here ends the series, and 1003 is never stored.
                          EXPECT_EQ(TextOf(edit, CAccountEditDlg::kCode), QStringLiteral("1003"));
                          ClickButton(edit, 2);
                      }});
    EXPECT_EQ(Rows(*dialog), (QStringList{"1001", "1002"}));
    EXPECT_EQ(Rows(*dialog, 1).value(1), QStringLiteral("银行存款"));
    QStringList selected;
    dialog->GetList().GetSelectedTexts(selected);
    // After the series the account that was added is the selected one.
    EXPECT_EQ(selected, QStringList{"1002"});
    EXPECT_EQ(Log(), (std::vector<LogRow>{{100, "增加科目：银行存款(1002)"}}));
}

TEST_F(AccountDialog, DeleteRefusesAnAccountInUseOnce) {
    AddAccounts({"1001", "1002", "1003"});
    // The opening row is what makes 1001 count as in use.
    AddOpening("1001", 1, 5);
    auto dialog = Open(kLedger, 0);
    Select(*dialog, QStringLiteral("1001"));
    ClickRow(dialog->GetList(), 2, Qt::ControlModifier);
    // The answer is set up before the click, because the question appears while the click is being
    // handled.
    messages.Answer(IDYES);
    ClickButton(dialog.get(), CAccountDlg::kDelete);
    // One question covers the whole selection. The refusal of 1001 is reported once and doesn't
    // stop 1003 from being deleted.
    EXPECT_EQ(messages.Texts(), (QStringList{"真的要删除吗？", "“1001”已被引用，不能删除！"}));
    EXPECT_EQ(Rows(*dialog), (QStringList{"1001", "1002"}));
    // Only the account that really went is logged.
    EXPECT_EQ(Log(), (std::vector<LogRow>{{100, "删除科目：1003"}}));
}

TEST_F(AccountDialog, AttributesAreSetForTheSelectedAccounts) {
    AddAccounts({"1001", "1002", "1003"});
    auto dialog = Open(kLedger, 0);
    Select(*dialog, QStringLiteral("1002"));
    ClickRow(dialog->GetList(), 2, Qt::ControlModifier);
    WithModalDialog([&] { ClickButton(dialog.get(), CAccountDlg::kAttributes); },
                    [](QWidget* attributes) {
                        ClickButton(attributes, 1038);
                        // The number 1001 is a control id of the attributes dialog here, not the
                        // account code.
                        TypeInto(attributes, 1001, QStringLiteral("kg"));
                        ClickButton(attributes, 1);
                    });
    // Outside opening mode column 2 describes the kind of accounting; in opening mode the same
    // column holds the quantity.
    EXPECT_EQ(Rows(*dialog, 2), (QStringList{"", "数量(kg)", "数量(kg)"}));
    QStringList selected;
    dialog->GetList().GetSelectedTexts(selected);
    // The list is refreshed after the change, and both accounts must still be selected in it.
    EXPECT_EQ(selected, (QStringList{"1002", "1003"}));
    EXPECT_EQ(Log(), (std::vector<LogRow>{{100, "修改科目：1002、1003等的属性。"}}));
}

TEST_F(AccountDialog, TheSettingsCommandsOpenTheDialog) {
    AddAccounts({"1001"});
    InstallLedgerDialogs();
    // The opener is called further down, so the test stops here if installing didn't set it.
    ASSERT_TRUE(GetSettingsDialogs().accounts);
    // With kind 1 the caption follows the opening flag; kind 0 is tried with the flag set and
    // gives the same caption as kind 1.
    const struct {
        int kind;
        bool opening;
        const char* caption;
    } cases[] = {{1, false, "设置或修改账户"},
                 {1, true, "设置修改账户、调整年初账户余额"},
                 {0, true, "设置修改账户、调整年初账户余额"}};
    for (const auto& c : cases) {
        // The opener returns only when its dialog closes, so the caption is checked and the close
        // button clicked from inside.
        WithModalDialog([&] { GetSettingsDialogs().accounts(c.kind, Db(), c.opening); },
                        [&](QWidget* shown) {
                            EXPECT_EQ(shown->windowTitle(), QString::fromUtf8(c.caption));
                            ClickButton(shown, CAccountDlg::kClose);
                        });
    }
    // The opener is shared by the whole program, so it is emptied again for the tests that follow.
    GetSettingsDialogs().accounts = nullptr;
}

TEST_F(AccountDialog, ScreenshotsOfTheThreeUses) {
    AddAccounts({"1001", "1001-1", "1002"});
    AddAccount({"1243", "1", "件"});
    // The amount is put on the sub-account, so the opening picture shows 1001 with a balance
    // summed from below.
    AddOpening("1001-1", 1, 1500);
    AddOpening("1243", -1, 30, 2);
    ExpectScreenshot(Open(kLedger, 0).get(), QStringLiteral("dialog860_setup"));
    ExpectScreenshot(Open(kLedger, 0, {}, false, true).get(), QStringLiteral("dialog860_opening"));
    // Built by hand because the period has to be set before the dialog is shown.
    auto query =
        std::make_unique<CAccountDlg>(kLedger, &Db(), 3, QString(), true, false, 0, 1, 0, 0);
    query->SetQueryPeriod(QStringLiteral("20070112"));
    ShowActive(query.get());
    ExpectScreenshot(query.get(), QStringLiteral("dialog860_query"));
}

}  // namespace
