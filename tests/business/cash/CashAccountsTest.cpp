// The cash accounts of the business data file: the table operations with their cascade into
// the settlement lines, and the list and edit dialogs driven by control id.

#include <QLineEdit>

#include "business/cash/dialogs/CashAccountDlgs.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

using platform::app::IDNO;
using platform::app::IDYES;

namespace {

// The tests check the cash account table functions and the dialogs over them against a small,
// known set of rows. SetUp refills MoneyDir with three accounts and MoneySheet with one line that
// points at 0002, so 0002 is the referenced account and the other two are free. Some tests call
// the functions directly on Data(); others press keys in the list dialog and fill in the edit
// dialog it opens. Results are read back from the tables through Codes() and Sheet(), from the
// message texts and from the log notes.
class CashAccountsTest : public CatalogFixture {
protected:
    // The base set-up runs first, then both tables are emptied, so the exact code lists and counts
    // in the tests rest on nothing but the rows inserted here.
    void SetUp() override {
        CatalogFixture::SetUp();
        Data().Execute(QStringLiteral("Delete From MoneyDir"));
        Data().Execute(QStringLiteral("Delete From MoneySheet"));
        // Each string carries the first two values with their quotes and comma, so the first
        // statement ends in Values('0001','现金',''). The names are UTF-8 and need fromUtf8 before
        // they go into the QString.
        for (const char* row : {"'0001','现金'", "'0002','工商银行'", "'0003','农业银行'"})
            Data().Execute(QStringLiteral("Insert Into MoneyDir(KNo,Na,MNo) Values(%1,'')")
                               .arg(QString::fromUtf8(row)));
        // The only settlement line. Its account 0002 is what a code change has to carry along and
        // what stops a deletion.
        Data().Execute(QStringLiteral(
            "Insert Into MoneySheet(Yw,JNo,KNo,F,My) Values('0','000101','0002',1,10)"));
    }
    QStringList Codes() { return Column(QStringLiteral("Select KNo From MoneyDir Order By KNo")); }
    // Reads a single value, which is enough because SetUp leaves exactly one settlement line.
    // RTrim removes trailing blanks so that the text compares equal to the bare code.
    QString Sheet() { return DataText(QStringLiteral("Select RTrim(KNo) From MoneySheet")); }
};

TEST_F(CashAccountsTest, ProposesTheCodeAfterTheHighestAndNeverPast9999) {
    // The highest code is 0003, so 4 is proposed. The function returns the number without leading
    // zeros; the edit dialog shows it as 0004.
    EXPECT_EQ(NextCashAccountCode(Data()), QStringLiteral("4"));
    Data().Execute(QStringLiteral("Insert Into MoneyDir(KNo,Na,MNo) Values('0007','x','')"));
    // The highest code counts, not the first gap: with 0007 present the answer is 8 although 0004
    // to 0006 are free.
    EXPECT_EQ(NextCashAccountCode(Data()), QStringLiteral("8"));
    Data().Execute(QStringLiteral("Insert Into MoneyDir(KNo,Na,MNo) Values('9999','x','')"));
    // After 9999 no further four-digit code exists, so the proposal stays on a code that is
    // already taken. The insert below therefore has to fail and leave one row for 9999.
    EXPECT_EQ(NextCashAccountCode(Data()), QStringLiteral("9999"));
    EXPECT_FALSE(InsertCashAccount(QStringLiteral("9999"), QStringLiteral("y"), {}, Data()));
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From MoneyDir Where KNo='9999'")), 1);
    Data().Execute(QStringLiteral("Delete From MoneyDir"));
    EXPECT_EQ(NextCashAccountCode(Data()), QStringLiteral("1"));
}

TEST_F(CashAccountsTest, ACodeChangeCarriesIntoTheSettlementLinesAndANameChangeDoesNot) {
    // Old and new code are the same, so only the name changes. The apostrophe in it would end an
    // SQL string early if it were not escaped on the way into the statement.
    ASSERT_TRUE(UpdateCashAccount(QStringLiteral("0002"), QStringLiteral("0002"),
                                  QStringLiteral("O'Neil银行"), {}, Data()));
    EXPECT_EQ(DataText(QStringLiteral("Select RTrim(Na) From MoneyDir Where KNo='0002'")),
              QStringLiteral("O'Neil银行"));
    EXPECT_EQ(Sheet(), QStringLiteral("0002"));
    // Onto an existing code: refused whole, the settlement line keeps its account.
    EXPECT_FALSE(UpdateCashAccount(QStringLiteral("0002"), QStringLiteral("0003"),
                                   QStringLiteral("n"), {}, Data()));
    EXPECT_EQ(Codes(), QStringList({"0001", "0002", "0003"}));
    EXPECT_EQ(Sheet(), QStringLiteral("0002"));
    // 0020 is free, so this time the account and its settlement line move together.
    ASSERT_TRUE(UpdateCashAccount(QStringLiteral("0002"), QStringLiteral("0020"),
                                  QStringLiteral("n"), {}, Data()));
    EXPECT_EQ(Sheet(), QStringLiteral("0020"));
}

TEST_F(CashAccountsTest, NewAccountsProposeTheSelectedNameAndStoreFourDigitCodes) {
    CCashAccountListDlg dialog(&Data(), QStringLiteral("0002"), true);
    ShowActive(&dialog);
    // Rows count from 0, so the account 0002 given to the constructor is row 1.
    EXPECT_EQ(dialog.GetList().GetFirstSelected(), 1);
    // The two handlers serve two edit dialogs in turn: once the first account is stored, a new
    // dialog opens for the next one, and this goes on until it is cancelled.
    WithModalDialogs(
        [&] { PressListKey(dialog.GetList(), Qt::Key_N, Qt::ControlModifier); },
        {[&](QWidget* edit) {
             EXPECT_EQ(edit->windowTitle(), QStringLiteral("新增..."));
             EXPECT_EQ(Control(edit, 1025)->property("text").toString(), QStringLiteral("0004"));
             EXPECT_EQ(Control(edit, 1026)->property("text").toString(),
                       QStringLiteral("工商银行"));
             ExpectScreenshot(edit, QStringLiteral("business-cash-937"));
             // The field still holds the proposed 0004 and is emptied so that the typed digit
             // stands alone.
             qobject_cast<QLineEdit*>(Control(edit, 1025))->clear();
             TypeInto(edit, 1025, QStringLiteral("1"));
             ClickButton(edit, 1);  // 0001 exists
             // The typed 1 is filled up to 0001 before the lookup, as the message shows. The
             // dialog stays open after the refusal, which lets the same handler type another code.
             EXPECT_EQ(messages.Texts().value(0), QStringLiteral("账户代码“0001”已存在！重输。"));
             qobject_cast<QLineEdit*>(Control(edit, 1025))->clear();
             TypeInto(edit, 1025, QStringLiteral("9"));
             ClickButton(edit, 1);
         },
         [&](QWidget* edit) {
             // The proposal follows the account just stored: 0009 is now the highest, so 0010
             // comes next.
             EXPECT_EQ(Control(edit, 1025)->property("text").toString(), QStringLiteral("0010"));
             ClickButton(edit, 2);
         }});
    // The 9 is stored as 0009, and the cancelled 0010 leaves no row.
    EXPECT_EQ(Codes(), QStringList({"0001", "0002", "0003", "0009"}));
    EXPECT_EQ(dialog.GetList().GetItemText(dialog.GetList().GetFirstSelected(), 0),
              QStringLiteral("0009"));
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("新增：0009")});
    ExpectScreenshot(&dialog, QStringLiteral("business-cash-936"));
}

TEST_F(CashAccountsTest, DeletingAsksFirstAndKeepsAReferencedAccount) {
    CCashAccountListDlg dialog(&Data(), {}, true);
    ShowActive(&dialog);
    dialog.GetList().SelectAllRows();
    // The answer is queued before the key press because the question comes up while the key is
    // being handled.
    messages.Answer(IDNO);
    PressListKey(dialog.GetList(), Qt::Key_Delete);
    EXPECT_EQ(Codes().size(), 3);
    // Drops the question of the refused round, so that the comparison of texts below sees the
    // second round alone.
    messages.Clear();
    // Two boxes follow each other: the question, answered with yes, and the notice that 0002 is in
    // use, answered with OK.
    messages.Answer(IDYES).Answer(platform::app::IDOK);
    PressListKey(dialog.GetList(), Qt::Key_Delete);
    // One referenced account does not stop the others: 0001 and 0003 go, 0002 stays.
    EXPECT_EQ(Codes(), QStringList{QStringLiteral("0002")});
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("真的要删除吗？"),
                                             QStringLiteral("“0002”已被引用，不能删除！")}));
    // A single note covers the whole deletion. It names 0003 before 0001, the reverse of the list
    // order, and leaves out the kept 0002.
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("删除：  0003  0001")});
    EXPECT_EQ(dialog.GetList().GetItemCount(), 1);
    // OK chooses the selected account.
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.GetCode(), QStringLiteral("0002"));
}

TEST_F(CashAccountsTest, ModifyingRenamesAndLogsTheChange) {
    CCashAccountListDlg dialog(&Data(), QStringLiteral("0003"), true);
    ShowActive(&dialog);
    WithModalDialogs([&] { PressListKey(dialog.GetList(), Qt::Key_M, Qt::ControlModifier); },
                     {[&](QWidget* edit) {
                         EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改..."));
                         // With the name empty, OK is refused and the dialog stays open, so the
                         // rest of the handler corrects the same dialog.
                         qobject_cast<QLineEdit*>(Control(edit, 1026))->clear();
                         ClickButton(edit, 1);
                         EXPECT_EQ(messages.Texts().value(0),
                                   QStringLiteral("账户名称不能为空！重输。"));
                         TypeInto(edit, 1026, QStringLiteral("abc"));
                         qobject_cast<QLineEdit*>(Control(edit, 1025))->clear();
                         TypeInto(edit, 1025, QStringLiteral("5"));
                         ClickButton(edit, 1);
                     }});
    EXPECT_EQ(Codes(), QStringList({"0001", "0002", "0005"}));
    // The note holds the old code, the new code and the new name. The single entry also shows that
    // the refused first OK logged nothing.
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("修改：0003为0005_abc")});
}

// The code is a number of four digits at most: "１２３" is 123, and what holds a point or a sign
// stays out with the beep instead of being read as another code or refused only on OK.
TEST_F(CashAccountsTest, TheCodeTakesDigitsAndRefusesAnyOtherNumberWithTheBeep) {
    CCashAccountEditDlg dialog({}, QPoint(100, 100), &Data(), true);
    ShowActive(&dialog);
    CheckNumberEntry(LineTarget(LineEdit(&dialog, CCashAccountEditDlg::kCodeId)), kDigits);
    dialog.reject();
}

}  // namespace
