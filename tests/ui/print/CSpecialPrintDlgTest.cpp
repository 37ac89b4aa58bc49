// The special print settings: the forms the modules offer, their print fields and defaults, the
// paper of a form, the field list's commands, and a printout that puts the fields where they were
// placed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/print/PrintLoop.h"
#include "platform/print/PrintTargets.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/ui/print/PdfProbe.h"
#include "tests/ui/print/PdfWordBoxes.h"
#include "tests/ui/print/SpecialPrintFixture.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/CPrintFieldDlg.h"
#include "ui/print/CPrintFieldListCtrl.h"
#include "ui/print/CPrintJob.h"
#include "ui/print/CSpecialPrintDlg.h"

namespace {

using platform::app::IDNO;
using platform::app::IDYES;
using platform::app::ScriptedMessages;
using platform::print::ScriptedPrintTargets;
using List = CPrintFieldListCtrl;

// Drives the special print dialog the way a user does, with clicks, keys, menu commands and nested
// modal dialogs, then compares the field list and paper box with the rows in SysCsTab. The fixture
// supplies the database and the forms, and notes in defaultsAsked each form whose defaults were
// requested. Rows a test needs at opening are added before the dialog is built. The last two tests
// print to a PDF and read its words back, one through the dialog and one through a print job
// alone.
QStringList FieldRowTexts(const List* list, int row) {
    QStringList texts;
    for (int column = 0; column < 9; ++column) texts << list->GetItemText(row, column);
    return texts;
}

// The first column holds the field number, so one comparison covers which fields are listed, how
// many and in what order.
QStringList FirstColumn(const List* list) {
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row) texts << list->GetItemText(row, 0);
    return texts;
}

// Empties the box before typing, so that nothing of the paper shown before can mix with the new
// text.
void RetypePaper(const QWidget* dialog, const QString& text) {
    qobject_cast<QComboBox*>(Control(dialog, CSpecialPrintDlg::kPaperBox))->clearEditText();
    TypeInto(dialog, CSpecialPrintDlg::kPaperBox, text);
}

// The box is editable, so this is the text in its edit line, whether it was typed or chosen.
QString PaperShown(const QWidget* dialog) {
    return qobject_cast<QComboBox*>(Control(dialog, CSpecialPrintDlg::kPaperBox))->currentText();
}

class CSpecialPrintDlgTest : public ::testing::Test, public SpecialPrintFixture {};

TEST_F(CSpecialPrintDlgTest, WithoutFormsNothingCanBeDone) {
    // Switched off before the dialog is built, so that it has no form to show from the start.
    offerForms = false;
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    EXPECT_EQ(qobject_cast<QComboBox*>(Control(&dialog, CSpecialPrintDlg::kFormBox))->count(), 0);
    List* list = dialog.GetFieldList();
    EXPECT_EQ(list->GetItemCount(), 0);
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_PRINT_COORD_MAP,
                   ui::ID_RESTORE_DEFAULTS, ui::ID_FILE_PRINT})
        EXPECT_FALSE(list->IsCommandEnabled(id)) << id;
    // Clicking must not start an edit: there is no form whose paper could be stored. The button
    // therefore keeps its first caption and the box stays disabled.
    ClickButton(&dialog, CSpecialPrintDlg::kPaperButton);
    EXPECT_FALSE(dialog.IsEditingPaper());
    EXPECT_EQ(qobject_cast<QPushButton*>(Control(&dialog, CSpecialPrintDlg::kPaperButton))->text(),
              QStringLiteral("纸张"));
    EXPECT_FALSE(Control(&dialog, CSpecialPrintDlg::kPaperBox)->isEnabled());
    EXPECT_TRUE(defaultsAsked.empty());
}

TEST_F(CSpecialPrintDlgTest, FormsShowTheirFieldsAndPaper) {
    AddField(*db, 15, 1000, QStringLiteral("附言"), 80, 90);
    // A form's paper is kept under field number 0 as width and length with a blank between them;
    // this one is shown as 1000 x 800.
    db->Execute(QStringLiteral("Insert Into SysCsTab Values(15,0,'纸张尺寸','1000 800')"));
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    auto* forms = qobject_cast<QComboBox*>(Control(&dialog, CSpecialPrintDlg::kFormBox));
    ASSERT_EQ(forms->count(), 2);
    EXPECT_EQ(forms->itemText(0), QStringLiteral("12   转账支票"));
    EXPECT_EQ(forms->currentIndex(), 0);

    // Form 12 had no fields: the module wrote its defaults.
    EXPECT_EQ(defaultsAsked, std::vector<int>{12});
    List* list = dialog.GetFieldList();
    ASSERT_EQ(list->GetItemCount(), 2);
    // Row 1 is field 12 of the defaults. The nine texts follow the order of the columns, with x
    // and y joined in the third.
    EXPECT_EQ(FieldRowTexts(list, 1),
              (QStringList{"12", "收款人", "(300,450)", "16", "400", "否", "无", "宋体", "0"}));
    // Form 12 has no paper row, so the box falls back to A4.
    EXPECT_EQ(PaperShown(&dialog), QStringLiteral("2100 x 2970 A4纸"));
    EXPECT_FALSE(list->IsCommandEnabled(ui::ID_LIST_DELETE));  // nothing selected

    forms->setFocus();
    // The key moves the box from form 12 to form 15, and the list and the paper must both follow.
    QTest::keyClick(forms, Qt::Key_Down);
    EXPECT_EQ(FirstColumn(list), QStringList{"1000"});
    EXPECT_EQ(PaperShown(&dialog), QStringLiteral("1000 x 800 自定义"));
    // Still one request: form 15 already has a field, so its defaults are not asked for.
    EXPECT_EQ(defaultsAsked, std::vector<int>{12});

    // The context menu: the coordinate map and the defaults in front of cut, which goes.
    QMenu* menu = list->GetContextMenu();
    const QList<QAction*> actions = menu->actions();
    const qsizetype map = actions.indexOf(ui::FindMenuCommand(*menu, ui::ID_PRINT_COORD_MAP));
    // indexOf gives -1 for a missing action, and the positions checked next are counted from this
    // one.
    ASSERT_GE(map, 0);
    EXPECT_EQ(ui::MenuCommandOf(actions[map + 1]), ui::ID_RESTORE_DEFAULTS);
    EXPECT_TRUE(actions[map + 2]->isSeparator());
    EXPECT_EQ(ui::MenuCommandOf(actions[map + 3]), ui::ID_EDIT_SELECT_ALL);
    for (int id : {ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        EXPECT_EQ(ui::FindMenuCommand(*menu, id), nullptr) << id;
}

TEST_F(CSpecialPrintDlgTest, NewAsksForFieldsUntilCancelled) {
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    List* list = dialog.GetFieldList();
    QStringList proposed;
    const auto add = [&](const QString& name) {
        // The name is copied into the returned function, which runs after add has returned; the
        // list of proposed numbers is shared by reference.
        return [&, name](QWidget* modal) {
            proposed
                << qobject_cast<QLineEdit*>(Control(modal, CPrintFieldDlg::kNumberEdit))->text();
            TypeInto(modal, CPrintFieldDlg::kNameEdit, name);
            ClickButton(modal, platform::app::IDOK);
        };
    };
    // One command opens the field dialog three times. The handlers answer in turn: confirm,
    // confirm, cancel.
    WithModalDialogs(
        [&] { EXPECT_TRUE(ChooseListMenuCommand(*list, -1, ui::ID_LIST_NEW)); },
        {add(QStringLiteral("备注")), add(QStringLiteral("附言")), [&](QWidget* modal) {
             proposed
                 << qobject_cast<QLineEdit*>(Control(modal, CPrintFieldDlg::kNumberEdit))->text();
             ClickButton(modal, platform::app::IDCANCEL);
         }});
    // Each number proposed is one above the last user field: 1000 is stored, then 1001, while 1002
    // is offered but dropped by the cancel.
    EXPECT_EQ(proposed, (QStringList{"1000", "1001", "1002"}));
    EXPECT_EQ(FirstColumn(list), (QStringList{"1", "12", "1000", "1001"}));
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{3});
    // Only the name was typed, so the remaining values are those the field dialog started with,
    // the position 0 0 first.
    EXPECT_EQ(Stored(12, 1001), QStringLiteral("0 0 16 400 0 0 宋体"));
}

TEST_F(CSpecialPrintDlgTest, EnterModifiesTheSelectedFieldAndNeverCloses) {
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    List* list = dialog.GetFieldList();
    ClickRow(*list, 1);
    // Enter would normally press a dialog's default button; here it has to open the field dialog
    // for the selected row instead.
    WithModalDialog([&] { PressEnter(&dialog); },
                    [](QWidget* modal) {
                        EXPECT_EQ(modal->windowTitle(), QStringLiteral("修改打印字域属性"));
                        auto* x = qobject_cast<QLineEdit*>(Control(modal, CPrintFieldDlg::kXEdit));
                        x->clear();
                        TypeInto(modal, CPrintFieldDlg::kXEdit, QStringLiteral("310"));
                        ClickButton(modal, platform::app::IDOK);
                    });
    EXPECT_TRUE(dialog.isVisible());
    // Only x was retyped, so y keeps its 450, and the row is still selected after the list has
    // changed.
    EXPECT_EQ(list->GetItemText(1, 2), QStringLiteral("(310,450)"));
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{1});
}

TEST_F(CSpecialPrintDlgTest, OnlyUserFieldsAreDeletedAndTheSelectionStays) {
    // With fields already stored the defaults are not written, so the rows are 1, 1000, 1001 and
    // 1002, at positions 0 to 3.
    AddField(*db, 12, 1, QStringLiteral("金额"), 1500, 300);
    for (int number : {1000, 1001, 1002}) AddField(*db, 12, number, QStringLiteral("附言"), 0, 0);
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    List* list = dialog.GetFieldList();
    ClickRow(*list, 0);
    // Field 1 belongs to the form itself, below the user fields that start at 1000, so it can't be
    // deleted.
    EXPECT_FALSE(list->IsCommandEnabled(ui::ID_LIST_DELETE));

    ClickRow(*list, 3);  // the last row
    ASSERT_TRUE(list->IsCommandEnabled(ui::ID_LIST_DELETE));
    QTest::keyClick(list->ActiveView(), Qt::Key_Delete);
    EXPECT_EQ(FirstColumn(list), (QStringList{"1", "1000", "1001"}));
    // No row follows the deleted one, so the selection moves up to the new last row, 2.
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{2});

    ClickRow(*list, 1);
    QTest::keyClick(list->ActiveView(), Qt::Key_Delete);
    EXPECT_EQ(FirstColumn(list), (QStringList{"1", "1001"}));
    // Here a row does follow: 1001 moves up into position 1 and is selected there.
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{1});
    // Counted in the table as well, since a list could drop its rows without deleting them: fields
    // 1 and 1001 are left.
    EXPECT_EQ(Count(QStringLiteral("SysCsTab Where Cs=12")), 2);
}

TEST_F(CSpecialPrintDlgTest, RestoringDefaultsAsksFirst) {
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    List* list = dialog.GetFieldList();
    // Removed behind the dialog's back, so that restoring has a missing field to bring back.
    db->Execute(QStringLiteral("Delete From SysCsTab Where Cs=12 And CsN=12"));
    ScriptedMessages messages;
    messages.Answer(IDNO).Answer(IDYES);
    EXPECT_TRUE(ChooseListMenuCommand(*list, -1, ui::ID_RESTORE_DEFAULTS));
    // The one request dates from opening the dialog; answering No adds none.
    EXPECT_EQ(defaultsAsked, std::vector<int>{12});
    EXPECT_TRUE(ChooseListMenuCommand(*list, -1, ui::ID_RESTORE_DEFAULTS));
    EXPECT_EQ(defaultsAsked, (std::vector<int>{12, 12}));
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("真的要恢复默认值值？"),
                                             QStringLiteral("真的要恢复默认值值？")}));
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONQUESTION);
    // Field 12 is listed again, so the defaults were written and the list was read anew.
    EXPECT_EQ(FirstColumn(list), (QStringList{"1", "12"}));
}

TEST_F(CSpecialPrintDlgTest, PaperIsEditedCheckedAndStored) {
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    auto* button = qobject_cast<QPushButton*>(Control(&dialog, CSpecialPrintDlg::kPaperButton));
    QWidget* cancel = Control(&dialog, CSpecialPrintDlg::kPaperCancelButton);
    EXPECT_FALSE(cancel->isVisible());

    ClickButton(&dialog, CSpecialPrintDlg::kPaperButton);
    EXPECT_TRUE(dialog.IsEditingPaper());
    EXPECT_EQ(button->text(), QStringLiteral("确认"));
    EXPECT_TRUE(Control(&dialog, CSpecialPrintDlg::kPaperBox)->isEnabled());
    EXPECT_TRUE(cancel->isVisible());
    // Form and fields are locked during the edit, so the paper can't end up with a form other than
    // the one it was opened for.
    EXPECT_FALSE(Control(&dialog, CSpecialPrintDlg::kFormBox)->isEnabled());
    EXPECT_FALSE(dialog.GetFieldList()->isEnabled());

    ScriptedMessages messages;
    // Without a length the paper counts as too small; without a width, as in the next try, the
    // message is a different one.
    RetypePaper(&dialog, QStringLiteral("2100"));
    ClickButton(&dialog, CSpecialPrintDlg::kPaperButton);
    RetypePaper(&dialog, QStringLiteral("x2970"));
    ClickButton(&dialog, CSpecialPrintDlg::kPaperButton);
    ASSERT_EQ(messages.Texts(), (QStringList{QStringLiteral("纸张太小！"),
                                             QStringLiteral("未录入有效的纸张宽度！")}));
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    // A refused paper leaves the edit open for correction and writes no row.
    EXPECT_TRUE(dialog.IsEditingPaper());
    EXPECT_EQ(Stored(12, 0), QString());

    // The leading blank and the missing blanks around the x are accepted. The row gets 1840 2600,
    // and the box shows the tidy form with the name of the size.
    RetypePaper(&dialog, QStringLiteral(" 1840x2600"));
    ClickButton(&dialog, CSpecialPrintDlg::kPaperButton);
    EXPECT_FALSE(dialog.IsEditingPaper());
    EXPECT_EQ(Stored(12, 0), QStringLiteral("1840 2600"));
    EXPECT_EQ(PaperShown(&dialog), QStringLiteral("1840 x 2600 16开"));

    // Cancel shows the stored paper again and stores nothing.
    ClickButton(&dialog, CSpecialPrintDlg::kPaperButton);
    RetypePaper(&dialog, QStringLiteral("3000 x 999"));
    ClickButton(&dialog, CSpecialPrintDlg::kPaperCancelButton);
    EXPECT_FALSE(dialog.IsEditingPaper());
    EXPECT_EQ(PaperShown(&dialog), QStringLiteral("1840 x 2600 16开"));
    EXPECT_EQ(Stored(12, 0), QStringLiteral("1840 2600"));
    // Still the two refusals from before: neither storing a paper nor cancelling shows a message.
    EXPECT_EQ(messages.Texts().size(), 2);
}

TEST_F(CSpecialPrintDlgTest, TheCoordinateMapPrintsOnePageWithItsScales) {
    // The map prints directly: without a printer into the direct-print folder, asking nothing.
    QTemporaryDir printDir;
    // This folder is a setting outside the dialog, so it is cleared right after the print, before
    // any check can end the test.
    platform::print::SetDirectPrintFolder(printDir.path());
    const QString pdf = printDir.filePath(QStringLiteral("直接打印0001.pdf"));
    CSpecialPrintDlg dialog(db.get());
    ShowActive(&dialog);
    ScriptedPrintTargets targets;
    EXPECT_TRUE(ChooseListMenuCommand(*dialog.GetFieldList(), -1, ui::ID_PRINT_COORD_MAP));
    platform::print::SetDirectPrintFolder(QString());
    // Had the command offered a choice of printer or file, the scripted targets would have noted
    // it.
    EXPECT_TRUE(targets.Asked().empty());
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
    QStringList numbers;
    for (const PdfWordBox& word : PdfWords(pdf)) numbers << word.text;
    for (const char* scale : {"200", "2400", "2000"}) EXPECT_TRUE(numbers.contains(scale)) << scale;
}

// Fields placed in the settings print where they were placed: the left edge of each text at x
// and the top of its line at y, tenths of a millimetre from the top-left corner of the paper.
TEST_F(CSpecialPrintDlgTest, StoredFieldsPrintAtTheirPositions) {
    // The texts differ and contain no blanks, so each comes back from the PDF as one word that can
    // be told from the others.
    const struct {
        int number;
        const char* name;
        int x, y;
    } placed[] = {{1001, "ABC", 300, 400}, {1002, "XYZ", 1500, 1200}, {1003, "MNO", 800, 2500}};
    for (const auto& field : placed)
        AddField(*db, 30, field.number, QString::fromUtf8(field.name), field.x, field.y);

    QTemporaryDir printDir;
    const QString pdf = printDir.filePath(QStringLiteral("form.pdf"));
    CPrintJob job;
    job.LoadPaperSize(30, db.get());
    PrintFieldItem::ReadAll(30, job.m_printFields, db.get());
    ASSERT_EQ(job.m_printFields.size(), 3);
    ScriptedPrintTargets targets;
    // Set before printing starts, so that the job's question about where to print is answered with
    // this file.
    targets.PrintToPdf(pdf);
    job.OnFilePrint(platform::print::ID_FILE_PRINT);

    const QList<PdfWordBox> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), 3);
    for (const auto& field : placed) {
        SCOPED_TRACE(field.name);
        // Looked up by text, since the order of words in the PDF need not be that of the fields.
        const auto word = std::find_if(words.begin(), words.end(), [&](const PdfWordBox& w) {
            return w.text == QString::fromUtf8(field.name);
        });
        ASSERT_NE(word, words.end());
        // Stored values are tenths of a millimetre and the boxes are in points, so both are
        // brought to millimetres. ABC at 300,400 must lie within 0.5 of 30.0 and 40.0.
        EXPECT_NEAR(PointsToMillimetres(word->box.left()), field.x / 10.0, 0.5);
        EXPECT_NEAR(PointsToMillimetres(word->box.top()), field.y / 10.0, 0.5);
    }
}

}  // namespace
