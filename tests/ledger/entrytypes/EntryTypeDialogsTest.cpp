// Dialogs 966 and 967 driven by their control ids: the checks of one entry type, the usage
// column, adding in a row, copy and paste within one file, deleting the last row, and the two
// checks of the context menu.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "ledger/LedgerCommands.h"
#include "ledger/entrytypes/dialogs/EntryTypeDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"
#include "ledger/vouchers/VoucherStore.h"
#include "shell/app/CurrentSession.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Fills the entry type table Flxz through the same store functions the program uses, then works
// dialogs 966 and 967 by key presses and button clicks and judges them by shown texts, focus,
// selection and the message boxes recorded in `messages`. Type() and Voucher() put in the records
// a test needs before its dialog opens; Set(), Get() and Column() write and read what the user
// would see. The account picker of the edit dialog is static state shared by all tests, so it is
// emptied before and after each one.
class EntryTypeDialogsTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // The tests expect exact codes such as 0002 as the next free one, so no entry type may be
        // left over from the fixture's data.
        Db().Execute(QStringLiteral("Delete From Flxz"));
        GrantRights({"0132"});
        CEntryTypeEditDlg::SetAccountPicker({});
    }
    void TearDown() override {
        // A test's picker may capture its local variables by reference; left installed, it would
        // refer to variables that ended with the test.
        CEntryTypeEditDlg::SetAccountPicker({});
        LedgerFixture::TearDown();
    }
    // `own` and `reverse` take 0 for forbidden, 1 for allowed and 2 for not specified, shown in
    // the usage column as ×, √ and nothing. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    void Type(const char* code, const char* name, const char* debit, const char* credit, int own,
              int reverse) {
        EntryTypeRecord type;
        type.code = QString::fromUtf8(code);
        type.name = QString::fromUtf8(name);
        type.debit = QString::fromUtf8(debit);
        type.credit = QString::fromUtf8(credit);
        type.own = own;
        type.reverse = reverse;
        ASSERT_EQ(InsertEntryType(type, Db()), 1);
    }
    // Saves a balanced voucher of two lines: 10 on the debit account (direction 1) and 10 on the
    // credit account (direction -1). The word 03 and the number come back in the messages of the
    // voucher check.
    void Voucher(const QString& number, const QString& debit, const QString& credit) {
        VoucherHeaderRecord header;
        header.T = "20070310";
        header.TT = "03";
        header.CER = number;
        header.OPP = "101";
        CVoucherLineArray lines;
        lines.Add({"摘", debit, 1, 10, 0, ""});
        lines.Add({"摘", credit, -1, 10, 0, ""});
        ASSERT_EQ(SaveVoucher(header, lines, SessionOf(Db())), 1);
    }
    // Empties the field and types the text into it; a text with a tab in it is pasted whole.
    static void Set(QWidget* dialog, int id, const QString& text) {
        // A typed Tab key would move the focus on instead of entering the character, hence the
        // detour over the clipboard.
        if (!text.contains(u'\t')) return Retype(dialog, id, text);
        QLineEdit* field = qobject_cast<QLineEdit*>(Control(dialog, id));
        QApplication::clipboard()->setText(text);
        field->setFocus();
        // Selecting everything first makes the paste replace the old text rather than add to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    static QString Get(QWidget* dialog, int id) {
        return qobject_cast<QLineEdit*>(Control(dialog, id))->text();
    }
    // Joins the cells of one column from top to bottom with single blanks, so one comparison
    // covers both contents and row order.
    QString Column(int column, const CEntryTypeListCtrl& list) {
        QStringList texts;
        for (int i = 0; i < list.GetItemCount(); ++i) texts << list.GetItemText(i, column);
        return texts.join(u' ');
    }
};

TEST_F(EntryTypeDialogsTest, OneEntryTypeIsCheckedInOrder) {
    Type("0001", "已有", "51", "61", 1, 1);
    // The account dialog stands in as a list of chosen codes.
    QStringList chosen = {"52", "53-1"};
    // The lambda refers to `chosen`, which therefore has to outlive each press of the "..."
    // button.
    CEntryTypeEditDlg::SetAccountPicker([&](platform::db::Database&, QWidget*, QStringList& codes) {
        codes = chosen;
        return true;
    });
    CEntryTypeEditDlg dialog(CEntryTypeEditDlg::kAdd, QString(), Db());
    ShowActive(&dialog);
    EXPECT_EQ(Get(&dialog, 1038), "0002");
    // Each row spoils a single field and names the message and the field that must get the focus.
    // A name of blanks counts as empty, as does a missing account before, between or behind
    // semicolons. Code "1" is refused because it is completed to 0001, which exists already.
    const struct {
        const char* code;
        const char* name;
        const char* debit;
        const char* credit;
        const char* message;
        int focus;
    } cases[] = {
        {"", "材料", "51", "61", "代码为空或代码不合适！", 1038},
        {"0", "材料", "51", "61", "代码为空或代码不合适！", 1038},
        {"3", " \t", "51", "61", "名称不能为空！", 1039},
        {"3", "材料", "51-01", "61", "借方科目不合适！", 1040},
        {"3", "材料", "51;", "61", "借方科目不合适！", 1040},
        {"3", "材料", "51;;52", "61", "借方科目不合适！", 1040},
        {"3", "材料", "51", "-61", "贷方科目不合适！", 1041},
        {"3", "材料", "51", "", "贷方科目不合适！", 1041},
        {"1", "材料", "51", "61", "该顺序码已被使用！", 1038},
    };
    for (const auto& c : cases) {
        // Without this, the messages of the earlier rows would still be in the list compared
        // below.
        messages.Clear();
        Set(&dialog, 1038, QString::fromUtf8(c.code));
        Set(&dialog, 1039, QString::fromUtf8(c.name));
        Set(&dialog, 1040, QString::fromUtf8(c.debit));
        Set(&dialog, 1041, QString::fromUtf8(c.credit));
        ClickButton(&dialog, IDOK);
        EXPECT_TRUE(dialog.isVisible()) << c.message;
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ((&dialog)->window()->focusWidget(), Control(&dialog, c.focus)) << c.message;
    }

    // "..." appends the chosen accounts behind a ";".
    ClickButton(&dialog, 1044);
    // The last row of the table left "51" in the debit field, so the two chosen codes follow it.
    EXPECT_EQ(Get(&dialog, 1040), "51;52;53-1");
    EXPECT_EQ((&dialog)->window()->focusWidget(), Control(&dialog, 1040));
    ExpectScreenshot(&dialog, "entry_type_edit_967");

    Set(&dialog, 1038, "7");
    // Blanks and tabs are dropped inside the name as well as around it: it is stored as "材料".
    Set(&dialog, 1039, " 材 料\t");
    // The index in the drop-down list is the stored value: entry 0 of box 1042 gives own = 0,
    // entry 2 of box 1043 gives reverse = 2.
    for (const auto& [id, index] : {std::pair{1042, 0}, std::pair{1043, 2}}) {
        auto* box = qobject_cast<QComboBox*>(Control(&dialog, id));
        ASSERT_TRUE(ChooseInDropDown(box, box->itemText(index)));
    }
    ClickButton(&dialog, IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EntryTypeRecord stored;
    ASSERT_TRUE(ReadEntryType(stored, "0007", Db()));
    EXPECT_EQ(stored.name, "材料");
    EXPECT_EQ(stored.debit, "51;52;53-1");
    EXPECT_EQ(stored.own, 0);
    EXPECT_EQ(stored.reverse, 2);
}

TEST_F(EntryTypeDialogsTest, ListShowsUsageAddsInARowCopiesAndDeletes) {
    Type("0001", "两向", "51", "61", 1, 1);
    Type("0002", "本向禁止", "52", "62", 0, 1);
    Type("0003", "反向不指定", "53", "63", 1, 2);
    CEntryTypeDlg dialog(Db());
    ShowActive(&dialog);
    CEntryTypeListCtrl& list = *dialog.GetList();
    // The third type has reverse = 2, which adds no sign, so its cell holds a single √.
    EXPECT_EQ(Column(1, list), "√√ ×√ √");
    EXPECT_EQ(list.GetItemImage(1), 0);
    EXPECT_EQ(list.GetItemImage(0), 1);
    ExpectScreenshot(&dialog, "entry_types_966");

    // New entry types one after the other, each proposing the next code and keeping the rest.
    WithModalDialogs([&] { PressListKey(list, Qt::Key_N, Qt::ControlModifier); },
                     {[&](QWidget* modal) {
                          EXPECT_EQ(Get(modal, 1038), "0004");
                          EXPECT_FALSE(Control(modal, 1044)->isEnabled());  // no account picker
                          Set(modal, 1039, "新一");
                          Set(modal, 1040, "54");
                          Set(modal, 1041, "64");
                          ClickButton(modal, IDOK);
                      },
                      [&](QWidget* modal) {
                          EXPECT_EQ(Get(modal, 1038), "0005");
                          // The accounts are carried over from the entry type just added; only the
                          // name has to be given anew.
                          EXPECT_EQ(Get(modal, 1040), "54");
                          Set(modal, 1039, "新二");
                          ClickButton(modal, IDOK);
                      },
                      [&](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }});
    EXPECT_EQ(Column(0, list), "0001 0002 0003 0004 0005");
    // Row 4 is 0005, the last one added; cancelling the third dialog adds nothing and leaves the
    // selection there.
    EXPECT_EQ(list.GetFirstSelected(), 4);

    // Copy two and paste them into the same file: they come back under the next free codes.
    list.SelectOnly(0);
    list.SetItemSelected(2, true);
    PressListKey(list, Qt::Key_C, Qt::ControlModifier);
    PressListKey(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Column(0, list), "0001 0002 0003 0004 0005 0006 0007");
    // Rows 5 and 6 repeat the usage of rows 0 and 2, the copied ones; the two types added by hand
    // show √√ without the boxes having been touched.
    EXPECT_EQ(Column(1, list), "√√ ×√ √ √√ √√ √√ √");
    EXPECT_EQ(list.GetItemText(6, 2), "反向不指定");
    QList<int> selected;
    list.GetSelectedIndices(selected);
    EXPECT_EQ(selected, (QList<int>{5, 6}));

    // Deleting the last row selects the new last row.
    list.SelectOnly(6);
    PressListKey(list, Qt::Key_Delete);
    EXPECT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(list.GetFirstSelected(), 5);

    // Enter modifies the selected entry type; the dialog stays open.
    WithModalDialogs([&] { PressEnter(&dialog); }, {[&](QWidget* modal) {
                         EXPECT_EQ(modal->windowTitle(), QStringLiteral("修改分录类型"));
                         Set(modal, 1038, "9");
                         ClickButton(modal, IDOK);
                     }});
    EXPECT_TRUE(dialog.isVisible());
    // The selection was on 0006, which now bears the code typed as "9".
    EXPECT_EQ(list.GetItemText(list.GetFirstSelected(), 0), "0009");
}

TEST_F(EntryTypeDialogsTest, TheMenuChecksVouchersAndUniqueness) {
    Type("0001", "材料", "51", "61", 0, 2);
    Type("0002", "材料二", "51", "61", 1, 2);
    Type("0003", "费用", "52", "62", 1, 0);
    Type("0004", "材料三", "51;52", "61", 1, 2);
    // Vouchers 0001 and 0003 post 51 against 61, the own direction that type 0001 forbids. Voucher
    // 0002 posts 52 and 62 the reverse way, which only type 0003 forbids, so checking 0001 alone
    // must not report it.
    Voucher("0001", "51", "61");
    Voucher("0002", "62", "52");
    Voucher("0003", "51", "61");
    CEntryTypeDlg dialog(Db());
    ShowActive(&dialog);
    CEntryTypeListCtrl& list = *dialog.GetList();
    QMenu* menu = list.PrepareContextMenu(QPoint());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("检测凭证")));
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("剪切")));

    list.SelectOnly(0);
    EXPECT_TRUE(list.IsCommandEnabled(ledger::ID_CHECK_VOUCHERS));
    // Uniqueness compares entry types with each other, so one selected row is not enough.
    EXPECT_FALSE(list.IsCommandEnabled(ledger::ID_CHECK_UNIQUENESS));
    // One Yes for each of the two violations, to carry the check on to its closing message.
    messages.Answer(IDYES).Answer(IDYES);
    ASSERT_TRUE(ChooseSelectionMenuCommand(list, ledger::ID_CHECK_VOUCHERS));
    const QString violation =
        QStringLiteral("凭证03_%1不符合：\n(0001)材料\n对分录的限制！\n\t继续检测吗？");
    EXPECT_EQ(messages.Texts(), (QStringList{violation.arg("0001"), violation.arg("0003"),
                                             "检测完毕，结果不正确！"}));
    messages.Clear();
    messages.Answer(IDNO);
    ASSERT_TRUE(ChooseSelectionMenuCommand(list, ledger::ID_CHECK_VOUCHERS));
    EXPECT_EQ(messages.Texts(), QStringList{violation.arg("0001")});  // No ends at once
    messages.Clear();
    // Type 0002 has the same accounts as 0001 but allows the own direction, so the same vouchers
    // pass.
    list.SelectOnly(1);
    ASSERT_TRUE(ChooseSelectionMenuCommand(list, ledger::ID_CHECK_VOUCHERS));
    EXPECT_EQ(messages.Texts(), QStringList{"检测完毕，结果正确！"});

    // Uniqueness: lists covered by another's overlap; a forbidden direction takes no part.
    messages.Clear();
    // 0002 and 0004 share 51 against 61. 0001 has these accounts too but forbids its own
    // direction, and 0003 shares only the debit account 52 with 0004, so a single pair is
    // reported.
    list.SelectAllRows();
    ASSERT_TRUE(ChooseSelectionMenuCommand(list, ledger::ID_CHECK_UNIQUENESS));
    EXPECT_EQ(messages.Texts(), QStringList{"(0002)材料二\n  和\n(0004)材料三\n存在交叉部份！"});
    messages.Clear();
    // Rows 1 and 2 are 0002 and 0003, 51/61 and 52/62, with no account in common; 0004 is not
    // selected and so not compared.
    list.SelectOnly(1);
    list.SetItemSelected(2, true);
    ASSERT_TRUE(ChooseSelectionMenuCommand(list, ledger::ID_CHECK_UNIQUENESS));
    EXPECT_EQ(messages.Texts(), QStringList{"检测完毕，符合唯一性！"});
}

}  // namespace
