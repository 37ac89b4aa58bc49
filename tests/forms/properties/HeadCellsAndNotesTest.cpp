// The column-head cells page with its block dialog and the head and foot notes page with its
// note dialog, over the test form module: free cells, overlaps, one head row, system notes,
// taken positions and names, and copying and pasting through the private clipboard formats.

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "forms/FormsCommands.h"
#include "forms/properties/HeadCellList.h"
#include "forms/properties/HeadNoteList.h"
#include "forms/properties/QvPublicSheet.h"
#include "platform/app/MessageCodes.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"

using namespace platform::app;

namespace {

// Drives the head cells page and the notes page of the properties sheet, with their edit dialogs,
// over a small scripted form of three columns, two head rows and one system note. WithSheet
// installs a callback, asks the module for the selected form's properties and hands the open sheet
// to the test. The tests send list commands, fill in the modal dialogs by control id and then read
// the records back from the sheet's working copy. Code that changes those records directly has to
// call FillList before it relies on the list. Each sheet ends in reject.
class HeadCellsAndNotesTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        // The hundreds in 101, 102 and 103 mark fields 1 to 3 as shown, so the head is three
        // columns wide. The block tests depend on that: a left column of 4 is out of range, and
        // the defaults give three blocks.
        FormScript::Get().columns = {Column(101, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT/0/")),
                                     Column(102, 1010, 0, QStringLiteral("摘要/MDBSTRING/LEFT/0/")),
                                     Column(103, 810, 0, QStringLiteral("备注/MDBSTRING/LEFT/0/"))};
        FormHeadNoteRecord unit;
        // 1230 packs two values: 1230 / 100 = 12 is the edit length and 1230 % 100 = 30 the
        // position in percent. The last number, 1, makes it a system note.
        unit.Set(0, 0, 1230, 1, 1, QStringLiteral("单位"), QStringLiteral("某公司"));
        FormScript::Get().notes = {unit};
        // Two rows by three columns give six head cells, which the block test fills completely. A
        // test that needs another height sets it again before calling WithSheet.
        FormScript::Get().topRows = 2;
    }
    void TearDown() override {
        // The callback holds references to locals of WithSheet, so it must not stay installed once
        // the test is over.
        CQvDoc::SetPropertiesSheet({});
        FormsFixture::TearDown();
    }
    void WithSheet(int page, const std::function<void(CQvPublicSheet&)>& drive) {
        // Set only at the end of the callback, so the check at the bottom fails if the module
        // never opened the sheet and the test's expectations never ran.
        bool shown = false;
        CQvDoc::SetPropertiesSheet([&](CQvDoc& document) {
            CQvPublicSheet sheet(&document, QStringLiteral("文档属性"), nullptr, 0);
            ShowActive(&sheet);
            sheet.Tabs()->setCurrentIndex(page);
            // A failed ASSERT inside drive returns from that lambda alone, so the sheet is still
            // rejected and shown is still set.
            drive(sheet);
            sheet.reject();
            shown = true;
        });
        // The properties command works on the list's selection, so the first form has to be
        // selected before the call.
        Module().list.selected = {0};
        Module().ShowSelectedFormProperties();
        EXPECT_TRUE(shown);
    }
    // Replaces the working copy's blocks without going through the dialog, so no overlap or range
    // check runs here. The list is not refreshed; the caller does that.
    static void SetBlocks(CFormStructure& layout, std::vector<QRect> blocks) {
        layout.m_headCells.RemoveAll();
        for (const QRect& rect : blocks) {
            FormHeadCellRecord cell;
            cell.Set(rect.left(), rect.top(), rect.right(), rect.bottom(), QStringLiteral("块"));
            layout.m_headCells.Add(cell);
        }
    }
    // Built from two corner points because QRect then returns the same inclusive right and bottom:
    // Block(1, 1, 3, 1) has right 3. The constructor with four integers would take the last two as
    // width and height.
    static QRect Block(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); }
    static QString Text(QWidget* dialog, int id) {
        return qobject_cast<QLineEdit*>(Control(dialog, id))->text();
    }
    // Clears first, since typing would otherwise add to the starting value. An empty text leaves
    // the box blank. The ASSERT ends only this helper, not the calling test.
    static void SetText(QWidget* window, int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(Control(window, id));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        if (!text.isEmpty()) TypeInto(window, id, text);
    }
    // Drops the old selection first, because SetItemSelected adds rows and the copy command takes
    // every selected row.
    static void Select(CQvListCtrl& list, QList<int> rows) {
        list.DeselectAllItems();
        for (int row : rows) list.SetItemSelected(row, true);
    }
};

TEST_F(HeadCellsAndNotesTest, BlockDialogStartsAtTheFreeCellAndRefusesOverlaps) {
    WithSheet(2, [&](CQvPublicSheet& sheet) {
        CFormStructure& layout = sheet.WorkingCopy();
        auto* list = sheet.findChild<CHeadCellList*>();
        // The first block covers row 1 across columns 1 to 3, the second row 2 across columns 1
        // and 2. Of the six cells only column 3 in row 2 stays free, and the new dialog has to
        // start there.
        SetBlocks(layout, {Block(1, 1, 3, 1), Block(1, 2, 2, 2)});
        list->FillList();
        ExpectScreenshot(&sheet, QStringLiteral("forms_properties_headcells"));
        WithModalDialog([&] { list->SendCommand(ui::ID_LIST_NEW); },
                        [&](QWidget* dialog) {
                            ExpectScreenshot(dialog, QStringLiteral("forms_properties_block_856"));
                            // 1029 and 1031 hold the column and row of the upper left corner, 1033
                            // and 1035 those of the lower right. A single free cell gives 3,2 to
                            // 3,2.
                            EXPECT_EQ(Text(dialog, 1029), QStringLiteral("3"));
                            EXPECT_EQ(Text(dialog, 1031), QStringLiteral("2"));
                            EXPECT_EQ(Text(dialog, 1033), QStringLiteral("3"));
                            EXPECT_EQ(Text(dialog, 1035), QStringLiteral("2"));
                            TypeInto(dialog, 1028, QStringLiteral("备注"));
                            // Over the second block's cell (2,2): refused.
                            SetText(dialog, 1029, QStringLiteral("2"));
                            // A refused OK leaves the dialog open, so the same dialog takes the
                            // next try. Here the block would run from 2,2 to 3,2.
                            ClickButton(dialog, 1);
                            EXPECT_EQ(messages.Texts().last(),
                                      QStringLiteral("当前定义的单元块与已定义的重叠！"));
                            // Column 4 lies beyond the three shown columns, and the message names
                            // the upper left column rather than an overlap.
                            SetText(dialog, 1029, QStringLiteral("4"));
                            ClickButton(dialog, 1);
                            EXPECT_EQ(messages.Texts().last(),
                                      QStringLiteral("左上角栏坐标超界！"));
                            SetText(dialog, 1029, QStringLiteral("3"));
                            ClickButton(dialog, 1);
                        });
        // The accepted block is appended after the two existing ones and becomes the selected row.
        ASSERT_EQ(layout.m_headCells.GetSize(), 3);
        EXPECT_EQ(layout.m_headCells[2].sWords, QStringLiteral("备注"));
        EXPECT_EQ(list->GetSelectedRows(), QList<int>{2});

        // All covered: new says so and leaves no dialog open.
        messages.Clear();
        // Called without WithModalDialog because no dialog may open: 3 + 2 + 1 cells are now
        // taken.
        list->SendCommand(ui::ID_LIST_NEW);
        EXPECT_EQ(messages.Texts(), QStringList{"栏头单元块已被定义完毕！"});
        EXPECT_EQ(layout.m_headCells.GetSize(), 3);

        // Growing a block over its own cells is allowed; a reversed block is refused.
        Select(*list, {1});
        WithModalDialog([&] { list->SendCommand(ui::ID_LIST_MODIFY); },
                        [&](QWidget* dialog) {
                            // The block is 1,2 to 2,2, so a left column of 3 lies to the right of
                            // its right column 2.
                            SetText(dialog, 1029, QStringLiteral("3"));
                            ClickButton(dialog, 1);
                            EXPECT_EQ(messages.Texts().last(),
                                      QStringLiteral("单元块定义不合适！"));
                            // With left column 1 and bottom row 2 the block is 1,2 to 2,2 again.
                            // OK passes only because the record being edited does not count as an
                            // overlap with itself.
                            SetText(dialog, 1029, QStringLiteral("1"));
                            SetText(dialog, 1035, QStringLiteral("2"));
                            ClickButton(dialog, 1);
                        });
        EXPECT_EQ(layout.m_headCells[1].nCol2, 2);

        // Copy two blocks, delete them, paste them back at the end.
        Select(*list, {0, 1});
        list->SendCommand(ui::ID_EDIT_COPY);
        QString copied;
        ASSERT_TRUE(GetTextFromClipboard(copied, nullptr, CHeadCellList::kClipboardFormat));
        // Each block takes two lines: its words, then left column, top row, right column and
        // bottom row.
        EXPECT_EQ(copied, QStringLiteral("块\n1,1,3,1\n块\n1,2,2,2\n"));
        // The copied blocks are still in the list, so pasting gives 3 + 2 = 5 records. Paste
        // accepts blocks over taken cells, which the dialog refuses.
        list->SendCommand(ui::ID_EDIT_PASTE);
        ASSERT_EQ(layout.m_headCells.GetSize(), 5);
        EXPECT_EQ(layout.m_headCells[4], layout.m_headCells[1]);
        EXPECT_EQ(list->GetSelectedRows(), (QList<int>{3, 4}));
        // An odd number of lines pastes nothing.
        CopyTextToClipboard(QStringLiteral("块\n"), CHeadCellList::kClipboardFormat);
        list->SendCommand(ui::ID_EDIT_PASTE);
        EXPECT_EQ(layout.m_headCells.GetSize(), 5);

        // Defaults: one block per shown column over both rows; the sheet then finds no fault.
        list->SendCommand(forms::ID_TAKE_DEFAULTS);
        ASSERT_EQ(layout.m_headCells.GetSize(), 3);
        EXPECT_EQ(layout.m_headCells[1].sWords, QStringLiteral("摘要"));
        EXPECT_EQ(layout.m_headCells[1].nRow2, 2);
        QString warning;
        EXPECT_TRUE(sheet.CheckHeadCells(warning)) << warning.toStdString();
    });
}

// The block's corners and the note's row, share and length are whole numbers checked on OK: they
// take the input method's full-width digits as ASCII and refuse anything else where it is entered.
TEST_F(HeadCellsAndNotesTest, BlockAndNoteNumbersTakeTheInputMethodsForms) {
    // Opens the list's new dialog, checks each given box and leaves with Cancel, so no record is
    // added. It takes the base list type to serve both pages.
    const auto checkNew = [&](CLayoutRecordList* list, std::initializer_list<int> ids) {
        WithModalDialog([&] { list->SendCommand(ui::ID_LIST_NEW); },
                        [&](QWidget* dialog) {
                            for (int id : ids) {
                                SCOPED_TRACE(id);
                                CheckNumberEntry(LineTarget(LineEdit(dialog, id)), kDigits);
                            }
                            ClickButton(dialog, 2);
                        });
    };
    WithSheet(2, [&](CQvPublicSheet& sheet) {
        auto* list = sheet.findChild<CHeadCellList*>();
        sheet.WorkingCopy().m_headCells.RemoveAll();  // every cell free for a new block
        list->FillList();
        checkNew(list, {1029, 1031, 1033, 1035});
    });
    WithSheet(3, [&](CQvPublicSheet& sheet) {
        // The edit length box 1045 is left out because it is disabled for a new note.
        checkNew(sheet.findChild<CHeadNoteList*>(), {1039, 1041});
    });
}

TEST_F(HeadCellsAndNotesTest, OneHeadRowDisablesTheRowBoxes) {
    // Overrides the two rows from SetUp and has to come before WithSheet, which builds the sheet.
    FormScript::Get().topRows = 1;
    WithSheet(2, [&](CQvPublicSheet& sheet) {
        auto* list = sheet.findChild<CHeadCellList*>();
        // Without a free cell the new command only shows a message, and WithModalDialog would have
        // no dialog to drive.
        sheet.WorkingCopy().m_headCells.RemoveAll();
        list->FillList();
        WithModalDialog([&] { list->SendCommand(ui::ID_LIST_NEW); },
                        [&](QWidget* dialog) {
                            EXPECT_FALSE(Control(dialog, 1031)->isEnabled());
                            EXPECT_FALSE(Control(dialog, 1035)->isEnabled());
                            EXPECT_EQ(Text(dialog, 1031), QStringLiteral("1"));
                            ClickButton(dialog, 2);
                        });
    });
}

TEST_F(HeadCellsAndNotesTest, NoteDialogGuardsPositionsNamesAndSystemNotes) {
    WithSheet(3, [&](CQvPublicSheet& sheet) {
        CFormHeadNoteArray& notes = sheet.WorkingCopy().m_notes;
        auto* list = sheet.findChild<CHeadNoteList*>();
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 4), QStringLiteral("30％"));
        EXPECT_EQ(list->GetItemText(0, 5), QStringLiteral("12"));
        ExpectScreenshot(&sheet, QStringLiteral("forms_properties_notes"));

        // A new note on the system note's row, side and position is refused; the name holds 20
        // bytes at most.
        WithModalDialog([&] { list->SendCommand(ui::ID_LIST_NEW); },
                        [&](QWidget* dialog) {
                            ExpectScreenshot(dialog, QStringLiteral("forms_properties_note_858"));
                            EXPECT_FALSE(Control(dialog, 1045)->isEnabled());
                            // Eleven characters of two bytes each make 22 bytes; the box stops at
                            // ten characters, which is 20.
                            TypeInto(dialog, 1047, QStringLiteral("一二三四五六七八九十甲"));
                            EXPECT_EQ(Text(dialog, 1047), QStringLiteral("一二三四五六七八九十"));
                            SetText(dialog, 1047, QStringLiteral("日期"));
                            TypeInto(dialog, 1048, QStringLiteral("2007年"));
                            // 30 percent is the system note's position from 1230. The note is
                            // refused although its name differs, since place and name are checked
                            // separately.
                            SetText(dialog, 1041, QStringLiteral("30"));
                            ClickButton(dialog, 1);
                            EXPECT_EQ(messages.Texts().last(),
                                      QStringLiteral("该字域的位置已存在!"));
                            SetText(dialog, 1039, QStringLiteral("16"));
                            ClickButton(dialog, 1);
                            EXPECT_EQ(messages.Texts().last(), QStringLiteral("显示行次超界！"));
                            // Row 2 with the same 30 percent is free. The dialog counts rows from
                            // 1 and the record from 0, so nRow becomes 1.
                            SetText(dialog, 1039, QStringLiteral("2"));
                            ClickButton(dialog, 1);
                        });
        ASSERT_EQ(notes.GetSize(), 2);
        EXPECT_EQ(notes[1].nRow, 1);
        EXPECT_EQ(notes[1].nColPecent, 30);  // a new note's edit length is 0
        EXPECT_EQ(notes[1].bIsSystem, 0);

        // Renaming the user's note onto the system note's name is refused.
        Select(*list, {1});
        WithModalDialog([&] { list->SendCommand(ui::ID_LIST_MODIFY); },
                        [&](QWidget* dialog) {
                            SetText(dialog, 1047, QStringLiteral("单位"));
                            ClickButton(dialog, 1);
                            EXPECT_EQ(messages.Texts().last(), QStringLiteral("该字域提示已存在!"));
                            // Cancel keeps the user's note under its old name, and delete stays
                            // available for it.
                            ClickButton(dialog, 2);
                        });
        EXPECT_TRUE(list->IsCommandEnabled(ui::ID_LIST_DELETE));

        // The system note: name and text fixed, edit length 1 to its default 12, no delete.
        Select(*list, {0});
        EXPECT_FALSE(list->IsCommandEnabled(ui::ID_LIST_DELETE));
        WithModalDialog([&] { list->SendCommand(ui::ID_LIST_MODIFY); },
                        [&](QWidget* dialog) {
                            EXPECT_FALSE(Control(dialog, 1047)->isEnabled());
                            // 13 is one more than the default length of 12, so it is refused; 8 is
                            // within the range.
                            SetText(dialog, 1045, QStringLiteral("13"));
                            ClickButton(dialog, 1);
                            EXPECT_EQ(messages.Texts().last(),
                                      QStringLiteral("编辑框长度不合适！"));
                            SetText(dialog, 1045, QStringLiteral("8"));
                            ClickButton(dialog, 1038);
                            ClickButton(dialog, 1);
                        });
        // The new length 8 and the unchanged position 30 are packed as 8 * 100 + 30 = 830. Button
        // 1038 moved the note to the foot, hence bIsTail 1.
        EXPECT_EQ(notes[0].nColPecent, 830);
        EXPECT_EQ(notes[0].bIsTail, 1);
        EXPECT_EQ(notes[0].bIsSystem, 1);

        // Seven lines a note; pasted back with the system flag.
        Select(*list, {0});
        list->SendCommand(ui::ID_EDIT_COPY);
        QString copied;
        ASSERT_TRUE(GetTextFromClipboard(copied, nullptr, CHeadNoteList::kClipboardFormat));
        // Name and text come first, then the numbers in the order that Set takes them: the leading
        // 1 is the foot mark, 0 the row, 830 length and position, and the last 1 the system flag.
        EXPECT_EQ(copied, QStringLiteral("单位\n某公司\n1\n0\n830\n1\n1\n"));
        // Paste appends an exact duplicate, with the name and position that the dialog would
        // refuse as taken.
        list->SendCommand(ui::ID_EDIT_PASTE);
        ASSERT_EQ(notes.GetSize(), 3);
        EXPECT_EQ(notes[2], notes[0]);

        // Defaults replace every note.
        list->SendCommand(forms::ID_TAKE_DEFAULTS);
        ASSERT_EQ(notes.GetSize(), 1);
        // The single note left is the module's own, so the length is 12 again and the edit to 830
        // is gone.
        EXPECT_EQ(notes[0].nColPecent, 1230);
    });
}

}  // namespace
