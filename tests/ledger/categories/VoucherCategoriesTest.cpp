// The voucher categories: their functions (the letter length, a code change renumbering header
// and lines in one transaction, refused while generated vouchers carry the code) and dialogs 875
// and 876 driven by their control ids: the year with vouchers but no category, adding in a row,
// the length rule, deleting used categories and pasting from another year data file.

#include <sqlite3.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ledger/categories/VoucherCategories.h"
#include "ledger/categories/dialogs/VoucherCategoryDlg.h"
#include "ledger/categories/dialogs/VoucherCategoryEditDlg.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/StatementHook.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ClipboardRows.h"

using namespace platform::app;

namespace {

// Rows are put in with plain SQL, past the functions under test, and read back as one short text,
// so a whole table is compared in a single expectation. Edit and Cancel supply the callbacks that
// WithModalDialogs runs on the modal dialogs a click opens.
class VoucherCategoriesTest : public LedgerFixture {
protected:
    // The texts go into the statement unquoted, so a name with an apostrophe would break it; such
    // a name has to go through InsertVoucherCategory, as O'Neil does below.
    void Category(const char* code, const char* name) {
        Db().Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('%1','%2')")
                         .arg(QString::fromUtf8(code), QString::fromUtf8(name)));
    }
    // Writes one header and one line under the same number. The mark lands in LY of the header:
    // '0' is an ordinary voucher, while the tests use "2" and "3" for generated ones, which block
    // a code change.
    void Voucher(const QString& number, const QString& mark = "0") {
        Db().Execute("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20070310','03','" +
                     number + "','101','',0,'" + mark + "','0','0')");
        Db().Execute("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,F,MY,NU) Values('20070310','03','" +
                     number + "','0',1,'摘','1001',1,5,0)");
    }
    // The first column of every row, joined by ",".
    QString Column(const QString& sql) {
        // If the query has a second column, it follows the first after a colon, so categories read
        // "A:收款,B:付款" while a query for numbers alone reads "A005,B001".
        QStringList all;
        for (platform::db::Recordset set(Db(), sql); !set.IsEOF(); set.MoveNext())
            all << set.GetText(0) + (set.ColumnCount() > 1 ? u':' + set.GetText(1) : QString());
        return all.join(u',');
    }
    // The numbers of the headers, then those of the lines.
    QString Numbers() {
        return Column(QStringLiteral("Select CER From CerDir Order By CER")) + u'/' +
               Column(QStringLiteral("Select CER From P0 Where CER<>'' Order By CER"));
    }
    QString Categories() {
        // Turns the commas between rows into blanks, giving "A:收款 B:付款". A comma inside a name
        // would be replaced as well.
        return Column(QStringLiteral("Select CNO,NA From CerCls Order By CNO")).replace(u',', u' ');
    }
    // Types into dialog 876 and confirms.
    static std::function<void(QWidget*)> Edit(const QString& code, const QString& name,
                                              const QString& expectedName = {}) {
        // Captures by value because the callback runs after Edit has returned, when the strings
        // its reference parameters were bound to may be gone.
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<CVoucherCategoryEditDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The default argument is a null string, meaning no check. An empty but non-null
            // string would check that the name field starts out empty.
            if (!expectedName.isNull()) {
                EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog, 1012))->text(), expectedName);
            }
            Retype(dialog, 1011, code);
            Retype(dialog, 1012, name);
            ClickButton(dialog, 1010);
            // A refused entry leaves the dialog open; rejecting it ends the modal loop, which
            // would otherwise keep the test waiting.
            if (dialog->isVisible()) dialog->reject();
        };
    }
    static void Cancel(QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }
};

TEST_F(VoucherCategoriesTest, CodeChangeRenumbersVouchersWholeOrNotAtAll) {
    Category("A", "收款");
    EXPECT_EQ(InsertVoucherCategory({"B", "O'Neil"}, Db()), 1);
    EXPECT_EQ(GetVoucherCategoryName("B", Db()), "O'Neil");
    // The result is the number of categories added: 0 here because code B is taken, and 0 again
    // below for the free code C because vouchers exist by then.
    EXPECT_EQ(InsertVoucherCategory({"B", "再"}, Db()), 0);
    for (const char* number : {"A005", "B001"}) Voucher(number);
    EXPECT_EQ(InsertVoucherCategory({"C", "转账"}, Db()), 0);  // the year has vouchers
    // B belongs to another category, so taking it over would merge two categories' vouchers; the
    // change is refused without an exception.
    EXPECT_EQ(ModifyVoucherCategory("A", {"B", "收款"}, Db()), kCategoryRefused);

    // The lines refuse their new number: the category and every number stay as they were.
    Db().Execute(QStringLiteral(
        "CREATE TRIGGER Refuse BEFORE UPDATE ON P0 BEGIN SELECT RAISE(ABORT,'no'); END"));
    // The trigger stops only the lines, not the category or the headers. Whatever the call had
    // already changed must be undone, which the next two checks read back: headers stand before
    // the slash, lines after it.
    EXPECT_THROW(ModifyVoucherCategory("A", {"C", "现金收款"}, Db()), platform::db::DbException);
    EXPECT_EQ(Categories(), "A:收款 B:O'Neil");
    EXPECT_EQ(Numbers(), "A005,B001/A005,B001");
    Db().Execute(QStringLiteral("DROP TRIGGER Refuse"));

    EXPECT_EQ(ModifyVoucherCategory("A", {"C", "现金收款"}, Db()), kCategoryChanged);
    EXPECT_EQ(Categories(), "B:O'Neil C:现金收款");
    // Only the letter is exchanged and the serial part stays: A005 becomes C005 in header and line
    // alike, and now sorts after B001.
    EXPECT_EQ(Numbers(), "B001,C005/B001,C005");

    // Generated vouchers are named by number in the generator's documents: no code change.
    Voucher("B002", "3");
    // B002 has a generated mark in its header, and that one voucher is enough to block a new code
    // for the whole category. Keeping code B and changing just the name, as in the next call, is
    // still allowed.
    EXPECT_EQ(ModifyVoucherCategory("B", {"D", "付款"}, Db()), kCategoryGenerated);
    EXPECT_EQ(ModifyVoucherCategory("B", {"B", "付款"}, Db()), kCategoryChanged);  // a new name
    EXPECT_EQ(Text("Select Count(*) From CerDir Where CER Like 'B*'"), "2");

    CCodeNameArray categories;
    categories.Add({"B", "付款"});
    categories.Add({"C", "现金收款"});
    EXPECT_EQ(FindVoucherCategoryIndex("C", categories), 1);
    // An unknown code gives 0, which is also the index of the first category, so the result alone
    // does not tell a caller that the code was found.
    EXPECT_EQ(FindVoucherCategoryIndex("X", categories), 0);
}

// A code change the disk fails under, full or with an I/O error at each of its writes, syncs and
// truncates: the dialog says whether the file holds the new numbers, read back from it, and
// stays open exactly when it does not; the numbers are all old or all new, never mixed.
TEST_F(VoucherCategoriesTest, ARenumberingTheDiskFailsUnderSaysWhatTheFileHolds) {
    using namespace platform::db::test;
    Category("A", "收款");
    Voucher("A001");
    Voucher("A002");
    // The failing disk has to exist before the year file is opened again, because the connection
    // the dialogs use must run through it for the faults to reach their statements.
    auto disk = std::make_unique<FailingDisk>();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    // Reads through a connection of its own, so it sees what was committed to the file and not
    // what the dialog's connection believes. The text lists category, headers, then lines:
    // "A,A001,A002,A001,A002".
    const auto inFile = [&] {
        auto reader = platform::db::Database::Open(YearPath());
        QStringList all;
        for (const char* sql : {"Select CNO From CerCls", "Select CER From CerDir Order By CER",
                                "Select CER From P0 Where CER<>'' Order By CER"})
            for (platform::db::Recordset set(*reader, QString::fromLatin1(sql)); !set.IsEOF();
                 set.MoveNext())
                all << set.GetText(0).trimmed();
        return all.join(u',');
    };
    // Each attempt gets a new dialog, and the result is whether it closed, which is how the dialog
    // signals that the change was made.
    const auto change = [&](const char* from, const char* to) {
        CVoucherCategoryEditDlg dialog(Db(), {QString::fromLatin1(from), QStringLiteral("收款")},
                                       CVoucherCategoryEditDlg::kModify);
        ShowActive(&dialog);
        Retype(&dialog, CVoucherCategoryEditDlg::kCode, QString::fromLatin1(to));
        ClickButton(&dialog, CVoucherCategoryEditDlg::kConfirm);
        return !dialog.isVisible();
    };
    const QString before = QStringLiteral("A,A001,A002,A001,A002");
    const QString after = QStringLiteral("C,C001,C002,C001,C002");
    // A first change without a fault proves that the expected text is right. It leaves the file at
    // C, and the preparation of the next run takes it back to A.
    ASSERT_TRUE(change("A", "C"));
    ASSERT_EQ(inFile(), after);
    bool taken = false;
    // Shared by two outcomes: a run whose message says the change was stored, and the last
    // callback given to FailEachCall. Both need the new numbers in the file and a closed dialog.
    const auto renumbered = [&] {
        EXPECT_EQ(inFile(), after);
        EXPECT_TRUE(taken);
    };
    const int failedRuns = FailEachCall(
        *disk,
        [&] {
            // The run before may have ended with either set of numbers, so the file is changed
            // back only when it holds the new ones. Messages are cleared last, so that those
            // counted afterwards belong to the run under test.
            if (inFile() == after) {
                ASSERT_TRUE(change("C", "A"));
            }
            messages.Clear();
        },
        [&] { taken = change("A", "C"); },
        [&](FailingDisk::Fault fault) {
            const QString holds = inFile();
            // Checked before the message is looked at: whatever the user was told, a mixture such
            // as category C with lines still at A001 is a failure.
            ASSERT_TRUE(holds == before || holds == after) << holds.toStdString();
            // The note about the log is dropped first, so exactly one message about the change
            // itself must remain.
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts.front();
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    EXPECT_TRUE(shown.endsWith(kToldStored)) << shown.toStdString();
                    renumbered();
                    break;
                case Told::NotStored:
                    EXPECT_TRUE(shown.endsWith(kToldNotStored)) << shown.toStdString();
                    EXPECT_EQ(holds, before);
                    EXPECT_FALSE(taken);
                    break;
                case Told::Unknown:
                    // A full disk may refuse even the reading: the dialog stays for another try.
                    EXPECT_FALSE(taken);
                    break;
                case Told::Nothing:
                    break;
            }
        },
        renumbered);
    // If no run failed, the checks above would never have been reached and the test would pass
    // without having tested a thing.
    EXPECT_GT(failedRuns, 0);
    // The order matters: the connection is closed while the disk under it still exists, then the
    // disk goes, and the file is opened once more without it.
    app.GetSession().CloseDatabase();
    disk.reset();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

// Another program generates a voucher of the category between the check for generated vouchers
// and the renumbering: it waits for the renumbering, so no generated voucher is renumbered.
TEST_F(VoucherCategoriesTest, AVoucherGeneratedMeanwhileIsNeverRenumbered) {
    Category("A", "收款");
    Voucher("A001");
    auto other = platform::db::Database::Open(YearPath());
    // With no waiting time the insert is refused at once. The hook runs inside
    // ModifyVoucherCategory on the same thread, so waiting for the lock would only delay the call
    // that has to release it.
    sqlite3_busy_timeout(other->Handle(), 0);
    StatementHook hook(Db(), QStringLiteral("Update CerCls"), [&] {
        other->Execute(
            QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                           "Values('20070310','03','A002','101','',0,'3','0','0')"));
    });
    EXPECT_EQ(ModifyVoucherCategory("A", {"C", "收款"}, Db()), kCategoryChanged);
    // Guards the test itself: if the statement were worded differently, the hook would never fire
    // and the remaining checks would prove nothing.
    EXPECT_TRUE(hook.Ran());
    // The refusal shows that the write lock is already held when the category is updated. Were it
    // taken later, A002 could slip in after the check for generated vouchers and be renumbered
    // with the rest.
    EXPECT_TRUE(hook.ActionRefused());
    EXPECT_EQ(Column(QStringLiteral("Select CER From CerDir Where LY<>'0'")), "");
    EXPECT_EQ(Numbers(), "C001/C001");
}

TEST_F(VoucherCategoriesTest, AYearWithVouchersButNoCategoryGetsNone) {
    Voucher("0001");
    CVoucherCategoryDlg dialog(Db());
    dialog.show();
    // The dialog closes itself after being shown, so the test lets events run until it has gone.
    QTRY_VERIFY(!dialog.isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{"本年度已有记账凭证，不能再设置凭证类别!"});
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONEXCLAMATION);
}

TEST_F(VoucherCategoriesTest, CategoriesAddedInARowEachFromTheNameBefore) {
    CVoucherCategoryDlg dialog(Db());
    ShowActive(&dialog);
    EXPECT_FALSE(Control(&dialog, 1007)->isEnabled());
    EXPECT_FALSE(Control(&dialog, 1008)->isEnabled());
    // One click opens four dialogs in turn: each confirmed entry brings up the next with the
    // previous name filled in, and Cancel ends the row. That makes three categories, and the
    // second and third callbacks check the name carried over.
    WithModalDialogs([&] { ClickButton(&dialog, 1006); },
                     {[&](QWidget* modal) {
                          EXPECT_EQ(modal->windowTitle(), QStringLiteral("增加凭证类别..."));
                          // 1010 waits for both texts.
                          EXPECT_FALSE(Control(modal, 1010)->isEnabled());
                          TypeInto(modal, 1011, "A");
                          EXPECT_FALSE(Control(modal, 1010)->isEnabled());
                          TypeInto(modal, 1012, QStringLiteral("收款凭证"));
                          EXPECT_TRUE(Control(modal, 1010)->isEnabled());
                          ExpectScreenshot(modal, "voucher_category_edit_876");
                          ClickButton(modal, 1010);
                      },
                      Edit("B", "付款凭证", QStringLiteral("收款凭证")),
                      Edit("C", "转账凭证", QStringLiteral("付款凭证")), Cancel});
    EXPECT_EQ(Categories(), "A:收款凭证 B:付款凭证 C:转账凭证");
    EXPECT_EQ(dialog.GetList()->GetItemCount(), 3);
    EXPECT_EQ(dialog.GetList()->GetFirstSelected(), 2);
    EXPECT_TRUE(Control(&dialog, 1007)->isEnabled());
    EXPECT_EQ(app.LogRows().back(),
              std::make_pair(102, QStringLiteral("增加凭证类别：转账凭证(C)")));
    ExpectScreenshot(&dialog, "voucher_categories_875");
}

TEST_F(VoucherCategoriesTest, CodeLengthIsFreeOnlyForTheOnlyCategoryOfAnEmptyYear) {
    Category("A", "收款");
    CVoucherCategoryDlg dialog(Db());
    ShowActive(&dialog);
    // A second category appears while the first is being changed: the length binds again.
    WithModalDialogs([&] { PressEnter(&dialog); }, {[&](QWidget* modal) {
                         EXPECT_EQ(modal->windowTitle(), QStringLiteral("修改凭证类别..."));
                         // The row is added while the dialog is already open, so a count of
                         // categories taken at opening would be out of date; the length rule has
                         // to be judged when the entry is confirmed.
                         Category("B", "付款");
                         Retype(modal, 1011, "XY");
                         ClickButton(modal, 1010);
                         EXPECT_TRUE(modal->isVisible());
                         EXPECT_EQ((modal)->window()->focusWidget(), Control(modal, 1011));
                         Cancel(modal);
                     }});
    EXPECT_EQ(messages.Texts(), QStringList{"类别字应为1个字符，请重输!"});
    EXPECT_EQ(Categories(), "A:收款 B:付款");

    // The only category of a year without vouchers may take a two-letter code.
    messages.Clear();
    // Removing B makes A the only category again, and there are no vouchers whose numbers would
    // have to keep a one-letter prefix, so XY is accepted.
    Db().Execute(QStringLiteral("Delete From CerCls Where CNO='B'"));
    WithModalDialogs([&] { PressEnter(&dialog); },
                     {[&](QWidget* modal) { Edit("XY", "收款")(modal); }});
    EXPECT_EQ(Categories(), "XY:收款");
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(VoucherCategoriesTest, WithVouchersNoNewCategoryAndACodeChangeRenumbers) {
    Category("A", "收款");
    Voucher("A005");
    CVoucherCategoryDlg dialog(Db());
    ShowActive(&dialog);
    // B is a free code, yet the text shown is that of a taken one: InsertVoucherCategory answers 0
    // for a duplicate and for a year with vouchers alike.
    WithModalDialogs([&] { ClickButton(&dialog, 1006); }, {[&](QWidget* modal) {
                         Edit("B", "付款")(modal);
                         EXPECT_EQ(messages.Texts(), QStringList{"类别字已存在，请重输!"});
                     }});
    WithModalDialogs([&] { ClickButton(&dialog, 1007); },
                     {[&](QWidget* modal) { Edit("C", "收款")(modal); }});
    EXPECT_EQ(Categories(), "C:收款");
    EXPECT_EQ(Numbers(), "C005/C005");
    EXPECT_EQ(dialog.GetList()->GetItemText(0, 0), "C");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(102, QStringLiteral("修改凭证类别：收款(C)")));

    // Mark "2" counts as generated just as "3" does in the test above. The message names the
    // present code C, not the D that was typed, and both vouchers keep their numbers.
    Voucher("C006", "2");
    messages.Clear();
    WithModalDialogs([&] { ClickButton(&dialog, 1007); },
                     {[&](QWidget* modal) { Edit("D", "收款")(modal); }});
    EXPECT_EQ(messages.Texts(),
              QStringList{QString::fromUtf16(kGeneratedVouchersText).arg(QStringLiteral("C"))});
    EXPECT_EQ(Numbers(), "C005,C006/C005,C006");
}

TEST_F(VoucherCategoriesTest, UsedCategoriesStayWhenDeleted) {
    Category("A", "收款");
    Category("B", "付款");
    Category("C", "转账");
    Voucher("A001");
    CVoucherCategoryDlg dialog(Db());
    ShowActive(&dialog);
    dialog.GetList()->SelectAllRows();
    // Leaves A and B selected. A has a voucher and is kept and named in the message, while B is
    // still deleted; the log row mentions B alone.
    dialog.GetList()->SetItemSelected(2, false);
    ClickButton(&dialog, 1008);
    EXPECT_EQ(messages.Texts(), QStringList{"类别字“A”已存在记账凭证，不能删除！"});
    EXPECT_EQ(Categories(), "A:收款 C:转账");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(102, QStringLiteral("删除凭证类别：B")));
    EXPECT_EQ(dialog.GetList()->GetFirstSelected(), 1);  // two were selected; the last row
}

TEST_F(VoucherCategoriesTest, PastedFromAnotherYearOnlyWhatIsNew) {
    Category("A", "收款");
    const QString other = app.Folder() + QStringLiteral("/2006.kvd");
    MakeYearFile(app, other, 2006);
    {
        auto source = platform::db::Database::Open(other);
        source->Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('A','旧收款')"));
        source->Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('B','付款')"));
    }
    CVoucherCategoryDlg dialog(Db());
    ShowActive(&dialog);
    // The clipboard rows carry the file they were copied from. Here that is the open file itself,
    // so the paste is turned down before any code is looked at.
    ui::WriteClipboardRows(522, false, Db().Name(), {"A"});
    PressListKey(*dialog.GetList(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), QStringList{"不能就地粘贴！"});

    // Counted after the refused paste, so the difference of one further down is the log row of the
    // paste that succeeds.
    const size_t logRows = app.LogRows().size();
    ui::WriteClipboardRows(522, false, other, {"A", "B"});
    PressListKey(*dialog.GetList(), Qt::Key_V, Qt::ControlModifier);
    // A exists in both files and keeps its name 收款 instead of taking 旧收款 from the source; only B
    // is added, logged and selected.
    EXPECT_EQ(Categories(), "A:收款 B:付款");
    ASSERT_EQ(app.LogRows().size(), logRows + 1);
    EXPECT_EQ(app.LogRows().back(), std::make_pair(102, QStringLiteral("从") + other +
                                                            QStringLiteral("粘贴凭证类别：B")));
    EXPECT_EQ(dialog.GetList()->GetFirstSelected(), 1);

    // A source that is gone: said so, nothing pasted.
    messages.Clear();
    ui::WriteClipboardRows(522, false, app.Folder() + QStringLiteral("/1999.kvd"), {"C"});
    PressListKey(*dialog.GetList(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(Categories(), "A:收款 B:付款");
    EXPECT_EQ(app.LogRows().size(), logRows + 1);

    // The categories here have one-letter codes, so a two-letter code cannot join them: voucher
    // numbers rely on one prefix length throughout the year.
    ui::WriteClipboardRows(522, false, other, {"AB"});
    messages.Clear();
    PressListKey(*dialog.GetList(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), QStringList{"类别字长度不相等，不能粘贴！"});
}

}  // namespace
