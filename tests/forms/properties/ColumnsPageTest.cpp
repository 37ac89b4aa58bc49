// The columns page of the properties sheet and the column dialog over the test form module: who
// decides which columns show, deleting added columns, the module's defaults, and the dialog's
// starting values, range checks and what it writes into the working copy.

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "forms/FormsCommands.h"
#include "forms/properties/ColumnAttrList.h"
#include "forms/properties/ColumnEditDlg.h"
#include "forms/properties/QvPublicSheet.h"
#include "platform/app/MessageCodes.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

namespace {

class ColumnsPageTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        // Field 1 always shown, field 2 always hidden, field 3 the user's choice.
        FormScript::Get().columns = {Column(101, 1210, 2, QStringLiteral("金额/NUMBER/RIGHT/0/")),
                                     Column(2, 1010, 0, QStringLiteral("摘要/MDBSTRING/LEFT/0/")),
                                     Column(103, 810, 0, QStringLiteral("备注/MDBSTRING/LEFT/0/"))};
        FormScript::Get().visibility = [](CFormStructure& layout, int column) {
            const int field = layout.m_columns[column].nType % 100;
            return field == 1 ? 1 : field == 2 ? 0 : 2;
        };
    }
    void TearDown() override {
        CQvDoc::SetPropertiesSheet({});
        FormsFixture::TearDown();
    }
    // The sheet of form (201, 0) on its columns page, with a formula column added at the end.
    void WithColumnsPage(const std::function<void(CQvPublicSheet&, CColumnAttrList&)>& drive) {
        bool shown = false;
        CQvDoc::SetPropertiesSheet([&](CQvDoc& document) {
            CQvPublicSheet sheet(&document, QStringLiteral("文档属性"), nullptr, 0);
            FormColumnRecord added;
            added.Set(100, 1010, 2, 2, QStringLiteral("差额/NUMBER/RIGHT/11/4/#c1-#c2"));
            sheet.WorkingCopy().m_columns.Add(added);
            auto* list = sheet.findChild<CColumnAttrList*>();
            list->FillList();
            ShowActive(&sheet);
            sheet.Tabs()->setCurrentIndex(1);
            drive(sheet, *list);
            sheet.reject();
            shown = true;
        });
        Module().list.selected = {0};
        Module().ShowSelectedFormProperties();
        EXPECT_TRUE(shown);
    }
    static void Select(CColumnAttrList& list, int row) {
        list.DeselectAllItems();
        list.SetItemSelected(row, true);
    }
    static void SetText(QWidget* window, int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(Control(window, id));
        ASSERT_NE(edit, nullptr);
        edit->clear();
        if (!text.isEmpty()) TypeInto(window, id, text);
    }
};

TEST_F(ColumnsPageTest, TheDocumentDecidesFieldColumnsTheUserTheRest) {
    WithColumnsPage([&](CQvPublicSheet& sheet, CColumnAttrList& list) {
        ExpectScreenshot(&sheet, QStringLiteral("forms_properties_columns"));
        CFormColumnArray& columns = sheet.WorkingCopy().m_columns;
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(list.GetItemText(3, 1), QStringLiteral("差额"));
        EXPECT_EQ(list.GetItemText(3, 3), QStringLiteral("公式栏"));
        EXPECT_EQ(list.GetItemText(3, 10), QStringLiteral("万倍"));
        EXPECT_EQ(list.GetItemText(3, 11), QStringLiteral("√↓"));
        EXPECT_EQ(list.GetItemText(0, 6), QStringLiteral("12"));
        EXPECT_EQ(list.GetItemText(1, 4), QStringLiteral("文字"));

        EXPECT_FALSE(list.SetItemCheck(0, false));  // always shown
        EXPECT_TRUE(list.GetItemCheck(0));
        EXPECT_FALSE(list.SetItemCheck(1, true));  // always hidden
        EXPECT_FALSE(list.GetItemCheck(1));
        EXPECT_TRUE(list.SetItemCheck(2, false));
        EXPECT_EQ(columns[2].nType, 3);
        EXPECT_TRUE(list.SetItemCheck(3, false));
        EXPECT_EQ(columns[3].nType, 0);
        EXPECT_TRUE(list.SetItemCheck(3, true));
        EXPECT_EQ(columns[3].nType, 100);

        // Delete only for a column without field id; it asks nothing; the last row is then
        // the new last row.
        Select(list, 0);
        EXPECT_FALSE(list.IsCommandEnabled(ui::ID_LIST_DELETE));
        Select(list, 3);
        EXPECT_TRUE(list.IsCommandEnabled(ui::ID_LIST_DELETE));
        list.SendCommand(ui::ID_LIST_DELETE);
        EXPECT_TRUE(messages.Texts().isEmpty());
        EXPECT_EQ(columns.GetSize(), 3);
        EXPECT_EQ(list.GetSelectedRows(), QList<int>{2});

        // The defaults come back with the document's shown marks.
        list.SetItemCheck(2, false);
        FormColumnRecord added;
        added.Set(100, 1010, 2, 2, QStringLiteral("差额/NUMBER/RIGHT/11/#c1"));
        columns.Add(added);
        list.SendCommand(forms::ID_TAKE_DEFAULTS);
        ASSERT_EQ(columns.GetSize(), 3);
        EXPECT_EQ(columns[2].nType, 103);
        EXPECT_TRUE(list.GetItemCheck(2));
    });
}

TEST_F(ColumnsPageTest, ContextMenuOffersDefaultsAfterNew) {
    WithColumnsPage([&](CQvPublicSheet&, CColumnAttrList& list) {
        auto menu = ui::CreateListContextMenu(&list);
        list.CustomizeContextMenu(*menu);
        QList<int> ids;
        for (QAction* action : menu->actions())
            if (ui::MenuCommandOf(action)) ids << ui::MenuCommandOf(action);
        ASSERT_GE(ids.size(), 2);
        EXPECT_EQ(ids[0], ui::ID_LIST_NEW);
        EXPECT_EQ(ids[1], forms::ID_TAKE_DEFAULTS);
        for (int gone : {ui::ID_LIST_OPEN, ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE,
                         ui::ID_EDIT_SELECT_ALL, ui::ID_LIST_INVERT_SELECTION})
            EXPECT_FALSE(ids.contains(gone)) << gone;
        EXPECT_EQ(ui::FindMenuCommand(*menu, forms::ID_TAKE_DEFAULTS)->text(),
                  QStringLiteral("取默认值(De&f)"));
    });
}

// The column's number, widths and decimals are whole numbers checked on OK: they take the input
// method's full-width digits as ASCII and refuse anything else where it is entered.
TEST_F(ColumnsPageTest, TheColumnsNumbersTakeTheInputMethodsForms) {
    WithColumnsPage([&](CQvPublicSheet&, CColumnAttrList& list) {
        Select(list, 2);
        WithModalDialog([&] { list.SendCommand(ui::ID_LIST_NEW); },
                        [&](QWidget* dialog) {
                            for (int id : {1010, 1020, 1022, 1024, 1026}) {
                                SCOPED_TRACE(id);
                                CheckNumberEntry(LineTarget(LineEdit(dialog, id)), kDigits);
                            }
                            ClickButton(dialog, 2);
                        });
    });
}

TEST_F(ColumnsPageTest, ANewColumnAtTheThirdRow) {
    WithColumnsPage([&](CQvPublicSheet& sheet, CColumnAttrList& list) {
        Select(list, 2);
        WithModalDialog(
            [&] { list.SendCommand(ui::ID_LIST_NEW); },
            [&](QWidget* dialog) {
                ExpectScreenshot(dialog, QStringLiteral("forms_properties_column_854"));
                const auto text = [&](int id) {
                    return qobject_cast<QLineEdit*>(Control(dialog, id))->text();
                };
                EXPECT_EQ(text(1010), QStringLiteral("3"));
                EXPECT_EQ(text(1020), QStringLiteral("10"));
                EXPECT_EQ(text(1022), QStringLiteral("10"));
                EXPECT_EQ(text(1024), QStringLiteral("2"));
                EXPECT_EQ(text(1026), QStringLiteral("2"));
                EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(dialog, 1012))->isChecked());
                EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(dialog, 1017))->isChecked());
                EXPECT_EQ(qobject_cast<QComboBox*>(Control(dialog, 1019))->currentText(),
                          QStringLiteral("公式栏"));
                // Starts with the third column's title.
                EXPECT_EQ(text(1014), QStringLiteral("备注"));
                SetText(dialog, 1014, QStringLiteral("新栏"));
                ClickButton(dialog, 1);
            });
        CFormColumnArray& columns = sheet.WorkingCopy().m_columns;
        ASSERT_EQ(columns.GetSize(), 5);
        EXPECT_EQ(columns[2].nType, 100);
        EXPECT_EQ(columns[2].sFormula, QStringLiteral("新栏/NUMBER/RIGHT/01/0/"));
        EXPECT_EQ(columns[2].nFact, 1010);
        EXPECT_EQ(columns[3].GetTitle(), QStringLiteral("备注"));
        EXPECT_EQ(list.GetSelectedRows(), QList<int>{2});
    });
}

TEST_F(ColumnsPageTest, ColumnDialogChecksAndWrites) {
    WithColumnsPage([&](CQvPublicSheet& sheet, CColumnAttrList& list) {
        CFormColumnArray& columns = sheet.WorkingCopy().m_columns;
        const auto modify = [&](int row, const std::function<void(QWidget*)>& drive) {
            Select(list, row);
            WithModalDialog([&] { list.SendCommand(ui::ID_LIST_MODIFY); },
                            [&](QWidget* dialog) {
                                // The focus checks need the dialog active.
                                ShowActive(dialog);
                                ASSERT_TRUE(WaitUntilActive(dialog));
                                drive(dialog);
                            });
        };
        // A fixed column keeps within the module's default widths 12 and 10.
        modify(0, [&](QWidget* dialog) {
            EXPECT_FALSE(Control(dialog, 1018)->isEnabled());
            EXPECT_FALSE(Control(dialog, 1019)->isEnabled());
            SetText(dialog, 1020, QStringLiteral("13"));
            ClickButton(dialog, 1);
            EXPECT_EQ(messages.Texts(), QStringList{"显示宽度超界！"});
            EXPECT_EQ(dialog->focusWidget(), Control(dialog, 1020));
            ClickButton(dialog, 2);
        });
        EXPECT_EQ(columns[0].nFact, 1210);

        // Text for a formula column: "MDBSTRING" and no total, whatever the list showed.
        messages.Clear();
        modify(3, [&](QWidget* dialog) {
            qobject_cast<QComboBox*>(Control(dialog, 1030))->setCurrentIndex(1);
            ClickButton(dialog, 1013);
            EXPECT_FALSE(Control(dialog, 1030)->isEnabled());
            ClickButton(dialog, 1);
        });
        EXPECT_EQ(columns[3].sFormula, QStringLiteral("差额/MDBSTRING/RIGHT/01/4/#c1-#c2"));

        // A horizontal total is only for computed columns: a formula column gets a vertical one.
        modify(3, [&](QWidget* dialog) {
            ClickButton(dialog, 1012);
            qobject_cast<QComboBox*>(Control(dialog, 1030))->setCurrentIndex(2);
            ClickButton(dialog, 1);
        });
        EXPECT_EQ(columns[3].sFormula, QStringLiteral("差额/NUMBER/RIGHT/11/4/#c1-#c2"));

        // A minimum of 3 decimals raises a maximum of 2 and bounds the maximum below by 3.
        modify(3, [&](QWidget* dialog) {
            SetText(dialog, 1024, QStringLiteral("3"));
            Control(dialog, 1014)->setFocus();
            QTRY_COMPARE(qobject_cast<QLineEdit*>(Control(dialog, 1026))->text(),
                         QStringLiteral("3"));
            SetText(dialog, 1026, QStringLiteral("2"));
            Control(dialog, 1014)->setFocus();
            ClickButton(dialog, 1);
            // Leaving the maximum at 2 bounded the minimum by 2.
            EXPECT_EQ(messages.Texts().last(), QStringLiteral("至少保留小数位数不合适！"));
            SetText(dialog, 1026, QStringLiteral("4"));
            Control(dialog, 1014)->setFocus();
            // Blanks only are no name.
            SetText(dialog, 1014, QStringLiteral("  "));
            ClickButton(dialog, 1);
            EXPECT_EQ(messages.Texts().last(), QStringLiteral("栏名不能为空，重输！"));
            SetText(dialog, 1014, QStringLiteral("差"));
            // The number moves the column: fourth to first.
            SetText(dialog, 1010, QStringLiteral("1"));
            ClickButton(dialog, 1);
        });
        EXPECT_EQ(columns[0].GetTitle(), QStringLiteral("差"));
        EXPECT_EQ(columns[0].nLess, 3);
        EXPECT_EQ(columns[0].nMore, 4);
        EXPECT_EQ(columns[1].GetTitle(), QStringLiteral("金额"));
        EXPECT_EQ(list.GetSelectedRows(), QList<int>{0});
    });
}

}  // namespace
