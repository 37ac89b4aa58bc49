// The customer catalogue of the business data file: codes follow into the documents of the same
// business kind only, groups list first, adding proposes the next free code with the previous
// entry's texts, and cut rows pasted under another type are copied.

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>

#include "business/customers/dialogs/CustomerDlgs.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/Clipboard.h"

using platform::app::IDOK;
using platform::app::IDYES;

namespace {

// Tests the customer list dialog and the reference check behind its deletes. The fixture replaces
// the customers of kinds 0 and 1 with a small tree in which a code carries its parent's code
// before the last hyphen, as 1-3-12 lies under 1-3 and that under 1. The tests work the dialog
// through keys, buttons and the type box, then read the tables and the log back, so they check
// what was stored as well as what is shown.
class CustomersTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        // Right 0801 is the one editing depends on: the last test grants 0001 alone and finds
        // editing refused.
        GrantRights({"0001", "0801"});
        // Clears both kinds first, so the exact code lists the tests expect hold just the rows
        // below.
        Data().Execute(QStringLiteral("Delete From Frd Where YW='0' Or YW='1'"));
        // Kind, code, name, level and ISGOODS, which is '0' for a group and '1' for a customer.
        // The level counts the parts of the code, 3 for 1-3-12. The doubled apostrophe is SQL
        // quoting and is stored as one.
        const char* rows[] = {"'0','1','华东',1,'0'",       "'0','1-3','上海',2,'0'",
                              "'0','1-3-12','宝钢',3,'1'",  "'0','2','O''Neil散户',1,'1'",
                              "'0','11','其他',1,'1'",      "'1','3','华南',1,'0'",
                              "'1','3-11','百货商店',2,'1'"};
        for (const char* row : rows)
            Data().Execute(QStringLiteral("Insert Into Frd(YW,KNO,NA,CLAS,ISGOODS) Values(%1)")
                               .arg(QString::fromUtf8(row)));
        // A purchase line naming the nested customer 1-3-12. It lets the rename test see a
        // member's code change inside a document, and gives the reference check a hit.
        Data().Execute(
            QStringLiteral("Insert Into P3(YW,GNO,FNO,CNO,KNO,F,MY) "
                           "Values('0','000009','1-3-12','01','1-1',1,5)"));
    }
    // Sorted as text by the database, so 11 comes before 2 and 3-12 before 3-7. The dialog's list
    // sorts by number, hence the different orders in the expectations.
    QStringList Codes(const QString& type) {
        return Column(QStringLiteral("Select KNO From Frd Where YW='%1' Order By KNO").arg(type));
    }
    // One entry per row, duplicates kept, so the result also shows that no document row was lost.
    // Rows that name no customer come first as empty strings.
    QStringList Parties(const QString& table, const QString& type) {
        return Column(
            QStringLiteral("Select FNO From %1 Where YW='%2' Order By FNO").arg(table, type));
    }
    // The code column in display order, for comparing what the dialog shows rather than what is
    // stored.
    static QStringList Rows(const CCustomerListDlg& dialog) {
        QStringList rows;
        for (int i = 0; i < dialog.GetList().GetItemCount(); ++i)
            rows << dialog.GetList().GetItemText(i, 0);
        return rows;
    }
    // The edit dialog can open with a proposed text, which has to go before the new one is typed.
    static void Retype(QWidget* dialog, int id, const QString& text) {
        qobject_cast<QLineEdit*>(Control(dialog, id))->clear();
        TypeInto(dialog, id, text);
    }
    // Chooses the customer type in the type box's drop-down list, opened with F4 and walked with
    // the arrows.
    static void ChooseType(CCustomerListDlg& dialog, int type) {
        auto* box = qobject_cast<QComboBox*>(Control(&dialog, CCustomerListDlg::kTypeId));
        ChooseListItemByKeys(box, type);
        // Waits for the box and then for the dialog, which takes over the type in response to the
        // box. Going on earlier could send the next key to the old type's list.
        QTRY_COMPARE(box->currentIndex(), type);
        QTRY_COMPARE(dialog.GetType(), type);
    }
};

TEST_F(CustomersTest, RenamingAGroupCarriesItsMembersIntoTheDocumentsOfItsKindOnly) {
    CCustomerListDlg dialog(&Data(), 0, 0, {});
    ShowActive(&dialog);
    EXPECT_EQ(Rows(dialog), QStringList({"1", "2", "11"}));  // groups first, then by number
    ExpectScreenshot(&dialog, QStringLiteral("business-customers-941"));
    ClickRow(dialog.GetList(), 0);
    // The key press does not return until the edit dialog is closed, so the work inside that
    // dialog is passed along as a handler, one for each dialog expected.
    WithModalDialogs([&] { PressListKey(dialog.GetList(), Qt::Key_M, Qt::ControlModifier); },
                     {[&](QWidget* edit) {
                         EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改类组..."));
                         ExpectScreenshot(edit, QStringLiteral("business-customers-920"));
                         Retype(edit, CCustomerEditDlg::kCodeId, QStringLiteral("5"));
                         ClickButton(edit, 1);
                     }});
    // Renaming 1 to 5 turns 1-3 into 5-3 and 1-3-12 into 5-3-12. Code 11 stays although it also
    // begins with 1, because a member needs the hyphen after the group's code.
    EXPECT_EQ(Codes(QStringLiteral("0")), QStringList({"11", "2", "5", "5-3", "5-3-12"}));
    // The empty entry is a line without a customer, which the rename leaves alone; 5-3-12 is the
    // line added in SetUp.
    EXPECT_EQ(Parties(QStringLiteral("P3"), QStringLiteral("0")),
              QStringList({"", "5", "5", "5", "5", "5-3-12"}));
    EXPECT_EQ(Parties(QStringLiteral("GdDir"), QStringLiteral("0")), QStringList({"5", "5", "5"}));
    EXPECT_EQ(Parties(QStringLiteral("MoneySheetDir"), QStringLiteral("0")), QStringList{"5"});
    EXPECT_EQ(Parties(QStringLiteral("MoneySheet"), QStringLiteral("0")), QStringList({"5", "5"}));
    // The sales side names its own customer 1 and stays.
    EXPECT_EQ(Parties(QStringLiteral("MoneySheetDir"), QStringLiteral("1")),
              QStringList({"1", "1"}));
    // One log entry stands for the whole rename, with kind and code on both sides, and none for
    // the members or documents.
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("修改：0_1->0_5")});
}

TEST_F(CustomersTest, OnlyDocumentsOfTheSameKindRefuseADelete) {
    EXPECT_TRUE(CFrd(QStringLiteral("0"), QStringLiteral("1-3-12")).IsReferenced(Data()));
    // Code 11 exists in the catalogue but no document of kind 0 names it.
    EXPECT_FALSE(CFrd(QStringLiteral("0"), QStringLiteral("11")).IsReferenced(Data()));
    // A purchase names 3-11 as its supplier: that is no reference to the sales customer 3-11.
    Data().Execute(QStringLiteral("Insert Into GdDir(Yw,GNo,FNo) Values('0','000077','3-11')"));
    EXPECT_FALSE(CFrd(QStringLiteral("1"), QStringLiteral("3-11")).IsReferenced(Data()));

    // Given a code to start with, the dialog opens on the level that holds it, so the current code
    // is the parent 3 and not 3-11 itself.
    CCustomerListDlg dialog(&Data(), 0, 1, QStringLiteral("3-11"));
    ShowActive(&dialog);
    ASSERT_EQ(dialog.GetCurrentCode(), QStringLiteral("3"));
    // The answer is set before the key press because the question comes up while the key is being
    // handled.
    messages.Answer(IDYES);
    PressListKey(dialog.GetList(), Qt::Key_Delete);
    EXPECT_EQ(Codes(QStringLiteral("1")), QStringList{"3"});
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("删除：1_3-11")});
    // The level is empty now: the browser is back at the top.
    EXPECT_EQ(dialog.GetCurrentCode(), QString());
}

TEST_F(CustomersTest, AddingProposesTheNextCodeWithThePreviousEntrysTexts) {
    CCustomerListDlg dialog(&Data(), 0, 1, {});
    ShowActive(&dialog);
    // Row 0 is the group 3. Going down into it makes 3 the current code, under which the new
    // customers are then added.
    ClickRow(dialog.GetList(), 0);
    ASSERT_TRUE(ChooseSelectionMenuCommand(dialog.GetList(), ui::ID_LIST_DOWN));
    ASSERT_EQ(Rows(dialog), QStringList{"3-11"});
    EXPECT_EQ(Control(&dialog, 2)->property("text").toString(), QStringLiteral("&X.后退"));
    // Confirming an entry brings up the dialog again for the next one until it is cancelled, so
    // three handlers run: 12 is added, 13 is replaced by 007, and the third cancels.
    WithModalDialogs(
        [&] { ClickButton(&dialog, CCustomerListDlg::kAddCustomerId); },  // &N.增客户
        {[&](QWidget* edit) {
             EXPECT_EQ(edit->windowTitle(), QStringLiteral("新增客户..."));
             // The parent's part of the code stands in a box of its own, so the code box holds the
             // last part alone: 3- and 12 make 3-12.
             EXPECT_EQ(Control(edit, CCustomerEditDlg::kPrefixId)->property("text").toString(),
                       QStringLiteral("3-"));
             EXPECT_EQ(Control(edit, CCustomerEditDlg::kCodeId)->property("text").toString(),
                       QStringLiteral("12"));
             EXPECT_EQ(Control(edit, CCustomerEditDlg::kNameId)->property("text").toString(),
                       QStringLiteral("百货商店"));
             Retype(edit, CCustomerEditDlg::kNameId, QStringLiteral("商场"));
             ClickButton(edit, 1);
         },
         [&](QWidget* edit) {
             // Both proposals follow the entry just saved: 13 comes after 12, and the name is the
             // one typed a moment ago, no longer that of 3-11.
             EXPECT_EQ(Control(edit, CCustomerEditDlg::kCodeId)->property("text").toString(),
                       QStringLiteral("13"));
             EXPECT_EQ(Control(edit, CCustomerEditDlg::kNameId)->property("text").toString(),
                       QStringLiteral("商场"));
             // Leading zeros are dropped on saving, so 007 is stored as 3-7.
             Retype(edit, CCustomerEditDlg::kCodeId, QStringLiteral("007"));
             ClickButton(edit, 1);
         },
         [&](QWidget* edit) { ClickButton(edit, 2); }});
    // The cancelled third dialog leaves no row behind.
    EXPECT_EQ(Codes(QStringLiteral("1")), QStringList({"3", "3-11", "3-12", "3-7"}));
    EXPECT_EQ(DataText(QStringLiteral("Select RTrim(NA) From Frd Where YW='1' And KNO='3-12'")),
              QStringLiteral("商场"));
    EXPECT_EQ(LogNotes(),
              QStringList({QStringLiteral("增加：1_3-12"), QStringLiteral("增加：1_3-7")}));
    // The close button goes up a level first.
    ClickButton(&dialog, 2);
    EXPECT_EQ(dialog.GetCurrentCode(), QString());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(CustomersTest, CutRowsPastedUnderAnotherTypeAreCopied) {
    CCustomerListDlg dialog(&Data(), 0, 0, {});
    ShowActive(&dialog);
    // Row 1 is customer 2, the one whose name holds an apostrophe, so the paste also tests the
    // quoting of names.
    ClickRow(dialog.GetList(), 1);
    PressListKey(dialog.GetList(), Qt::Key_X, Qt::ControlModifier);
    // Read as raw bytes under the dialog's own clipboard format, because the checks concern the
    // exact text, including its line ends.
    const QString text = QString::fromUtf8(QApplication::clipboard()->mimeData()->data(
        ui::ClipboardMimeType(CCustomerListDlg::kClipboardFormat)));
    EXPECT_TRUE(text.startsWith(QStringLiteral("剪切"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n2\n0\n"))) << text.toStdString();
    ChooseType(dialog, 1);
    PressListKey(dialog.GetList(), Qt::Key_V, Qt::ControlModifier);
    // Customer 2 now exists under kind 1, and the next check finds it still under kind 0: between
    // types a cut does not remove the source.
    EXPECT_EQ(Codes(QStringLiteral("1")), QStringList({"2", "3", "3-11"}));
    EXPECT_TRUE(Codes(QStringLiteral("0")).contains(QStringLiteral("2")));
    // A name holding an apostrophe, as the other program may write it, is copied unchanged.
    EXPECT_EQ(DataText(QStringLiteral("Select RTrim(NA) From Frd Where YW='1' And KNO='2'")),
              QStringLiteral("O'Neil散户"));
    // The paste takes the format off the clipboard, so the same cut cannot be pasted a second
    // time.
    EXPECT_FALSE(ui::HasClipboardFormat(CCustomerListDlg::kClipboardFormat));
    // Back on type 0 the level and its rows are as they were.
    ChooseType(dialog, 0);
    EXPECT_EQ(Rows(dialog), QStringList({"1", "2", "11"}));
}

TEST_F(CustomersTest, WithoutTheRightNothingIsEdited) {
    // Replaces the rights granted in SetUp, so 0801 is gone before the dialog is built.
    GrantRights({"0001"});
    CCustomerListDlg dialog(&Data(), 2, 0, QStringLiteral("2"));
    ShowActive(&dialog);
    EXPECT_FALSE(Control(&dialog, CCustomerListDlg::kAddCustomerId)->isEnabled());
    EXPECT_FALSE(Control(&dialog, CCustomerListDlg::kTypeId)->isEnabled());
    QString code = QStringLiteral("2");
    // EditItem refuses by itself and returns false, so a call that does not come through the
    // disabled button is turned away too.
    EXPECT_FALSE(dialog.EditItem(code, false));
    // Choose mode 2 chooses the selected row; 打开全部 chooses nothing.
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.result(), IDOK);
    // After a choice this is the code of the chosen row, while in the browsing tests above the
    // same method gave the group whose level is shown.
    EXPECT_EQ(dialog.GetCurrentCode(), QStringLiteral("2"));
}

}  // namespace
