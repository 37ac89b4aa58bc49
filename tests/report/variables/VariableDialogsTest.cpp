// Dialog 822 (one variable) and dialog 820 (the list of a set), driven offscreen by control id.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "report/ReportCommands.h"
#include "report/variables/dialogs/VariableEditDlg.h"
#include "report/variables/dialogs/VariablesDlg.h"
#include "report/variables/dialogs/VariablesListCtrl.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"

namespace {

using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::ScriptedMessages;

// Compared as a whole, the two line breaks in the middle of the sentence included.
const QString kNameMessage =
    QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\n\n成的非空字符串！“#”必须在第一位。");

// One variable of each type: 5, 4 and 100, which the list shows as 字符, 数值 and 自动. The first two
// are also default variables but #t is not, so a list filled with the defaults can be told from
// this one. Each call builds a new equal set, which lets a case compare with a fresh one.
CVariableSet RelationSet() {
    CVariableSet set;
    set.variables.Add(CVariable("#z", "zw()", 5, "当前账务数据文件名"));
    set.variables.Add(CVariable("#y", "pzt(1)", 4, "当前业务月"));
    set.variables.Add(CVariable("#t", "get(\"A1\")", 100, "单元格"));
    return set;
}

class VariableEditDlgTest : public ::testing::Test {
protected:
    // The second argument is the name the variable had before editing, empty for a new one; the
    // dialog lets that one name pass although the set already holds it.
    std::unique_ptr<CVariableEditDlg> Open(const QString& caption, const QString& previous) {
        auto dialog = std::make_unique<CVariableEditDlg>(caption, previous, set);
        ShowActive(dialog.get());
        return dialog;
    }

    CVariableSet set = RelationSet();
    ScriptedMessages messages;
};

TEST_F(VariableEditDlgTest, BadNamesAreRefusedAndTheNameKeepsTheFocus) {
    auto dialog = Open(QStringLiteral("新增变量"), QString());
    EXPECT_EQ(dialog->windowTitle(), "新增变量");
    EXPECT_TRUE(dialog->GetDlgItemAs<QRadioButton>(CVariableEditDlg::kAutomatic)->isChecked());
    // One name for each way to break the rule: nothing after the #, a # not in first place, a
    // second #, and no text at all.
    for (const char* name : {"#", "a#b", "##x", ""}) {
        SCOPED_TRACE(name);
        // Needed in each round, since exactly one message is expected per name.
        messages.Clear();
        Retype(dialog.get(), CVariableEditDlg::kName, QString::fromUtf8(name));
        ClickButton(dialog.get(), IDOK);
        EXPECT_EQ(messages.Texts(), QStringList{kNameMessage});
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(Control(dialog.get(), CVariableEditDlg::kName)->hasFocus());
    }
    messages.Clear();
    // The same dialog goes on after four refusals and accepts a good name, so a refusal leaves
    // nothing behind that blocks it.
    Retype(dialog.get(), CVariableEditDlg::kName, "#1");
    TypeInto(dialog.get(), CVariableEditDlg::kFormula, "1+1");
    TypeInto(dialog.get(), CVariableEditDlg::kNote, "说明");
    ClickButton(dialog.get(), CVariableEditDlg::kNumber);
    ClickButton(dialog.get(), IDOK);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(dialog->result(), IDOK);
    // The button for numbers gives type 4.
    EXPECT_EQ(dialog->m_variable, CVariable("#1", "1+1", 4, "说明"));
}

TEST_F(VariableEditDlgTest, ANameOfAnotherVariableIsRefused) {
    auto dialog = Open(QStringLiteral("修改变量"), "#z");
    dialog->m_variable = set.variables[0];
    // With false the values go from m_variable to the controls; without it OK would read the
    // controls as they were first shown, not #z.
    dialog->UpdateData(false);
    ClickButton(dialog.get(), IDOK);  // its own name passes
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(dialog->result(), IDOK);

    // The dialog above was closed by OK, so the refusal needs a new one.
    dialog = Open(QStringLiteral("修改变量"), "#z");
    Retype(dialog.get(), CVariableEditDlg::kName, "#y");
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{"变量名“#y”已被使用！"});
    EXPECT_TRUE(dialog->isVisible());

    // A new variable may not take an existing name either.
    messages.Clear();
    dialog = Open(QStringLiteral("新增变量"), QString());
    Retype(dialog.get(), CVariableEditDlg::kName, "#t");
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(messages.Texts(), QStringList{"变量名“#t”已被使用！"});
}

TEST_F(VariableEditDlgTest, TheFieldsHoldWhatTheirColumnsHold) {
    auto dialog = Open(QStringLiteral("新增变量"), QString());
    TypeInto(dialog.get(), CVariableEditDlg::kName, "#abc-def'ghijkl");
    // Dropping the hyphen and the apostrophe leaves #abcdefghijkl, 13 characters, which is then
    // cut to 10. The member follows the typing, without OK.
    EXPECT_EQ(dialog->m_variable.name, "#abcdefghi");  // letters, digits and "#", 10 bytes
    TypeInto(dialog.get(), CVariableEditDlg::kFormula, QString(210, u'1'));
    EXPECT_EQ(dialog->m_variable.formula, QString(200, u'1'));
    TypeInto(dialog.get(), CVariableEditDlg::kNote, QString(40, u'注'));
    // The limit counts bytes, not characters: each 注 takes two in GBK, so 30 of the 40 fit.
    EXPECT_EQ(dialog->m_variable.note, QString(30, u'注'));  // 60 GBK bytes
    TypeInto(dialog.get(), CVariableEditDlg::kFormula, "'");
    EXPECT_EQ(dialog->m_variable.formula, QString(200, u'1'));
    ClickButton(dialog.get(), CVariableEditDlg::kText);
    EXPECT_EQ(dialog->m_variable.type, 5);
    SaveScreenshot(dialog.get(), QStringLiteral("report-variable-822"));
}

// Shows one list dialog at a time; Open may be called again in a case and replaces the dialog,
// while messages and clipboard carry over. A reference from List belongs to the present dialog, so
// it is fetched anew at each use.
class VariablesDlgTest : public ::testing::Test {
protected:
    void Open(const CVariableSet& set) {
        dialog = std::make_unique<CVariablesDlg>(set);
        ShowActive(dialog.get());
    }
    CVariablesListCtrl& List() { return dialog->GetList(); }
    // Reads the texts as shown. The columns are name 0, formula 1, type 2 and note 3.
    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < List().GetItemCount(); ++row)
            texts << List().GetItemText(row, column);
        return texts;
    }
    // A click on the first row, Ctrl clicks on the others.
    void Select(std::initializer_list<int> rows) {
        // The plain click drops any earlier selection; the Ctrl clicks then add to it.
        bool first = true;
        for (int row : rows) {
            ClickRow(List(), row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    // Ctrl and the key in the list's view, which has the focus.
    void PressCtrl(Qt::Key key) {
        QWidget* view = List().ActiveView();
        view->setFocus();
        // The focus may arrive only after some events, and a key sent to the view before that
        // might not be handled as the list's shortcut.
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); }));
        QTest::keyClick(view, key, Qt::ControlModifier);
    }
    bool Enabled(int id) { return Control(dialog.get(), id)->isEnabled(); }

    std::unique_ptr<CVariablesDlg> dialog;
    ScriptedMessages messages;
};

TEST_F(VariablesDlgTest, ShowsTheSetAndEnablesButtonsBySelection) {
    Open(RelationSet());
    EXPECT_EQ(dialog->windowTitle(), "变量的增加、修改及删除");
    EXPECT_EQ(Column(0), (QStringList{"#z", "#y", "#t"}));
    EXPECT_EQ(Column(2), (QStringList{"字符", "数值", "自动"}));
    EXPECT_EQ(List().GetItemImage(0), 0);
    EXPECT_FALSE(Enabled(CVariablesDlg::kModifyButton));
    EXPECT_FALSE(Enabled(CVariablesDlg::kDeleteButton));
    Select({1});
    EXPECT_TRUE(Enabled(CVariablesDlg::kModifyButton));
    EXPECT_TRUE(Enabled(CVariablesDlg::kDeleteButton));
    PressCtrl(Qt::Key_A);
    // All three rows are selected now: modifying needs exactly one, deleting takes several.
    EXPECT_FALSE(Enabled(CVariablesDlg::kModifyButton));
    EXPECT_TRUE(Enabled(CVariablesDlg::kDeleteButton));
    EXPECT_FALSE(List().IsCommandEnabled(ui::ID_LIST_MODIFY));
    EXPECT_FALSE(List().IsCommandEnabled(ui::ID_EDIT_CUT));
    // "取默认值" takes the place of Cut in the context menu.
    ASSERT_NE(List().GetContextMenu(), nullptr);
    EXPECT_EQ(ui::FindMenuCommand(*List().GetContextMenu(), ui::ID_EDIT_CUT), nullptr);
    const QAction* defaults =
        ui::FindMenuCommand(*List().GetContextMenu(), report::ID_DEFAULT_VARIABLES);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->text(), "取默认值");
    SaveScreenshot(dialog.get(), QStringLiteral("report-variables-820"));
}

TEST_F(VariablesDlgTest, NewModifyAndDeleteEditTheCopyOnly) {
    const CVariableSet original = RelationSet();
    Open(original);
    // The selected row matters for New, which takes its values as a start.
    Select({1});
    // The click does not return until the edit dialog closes, so the second function drives that
    // dialog from inside the first.
    WithModalDialog(
        [&] { ClickButton(dialog.get(), CVariablesDlg::kNewButton); },
        [&](QWidget* edit) {
            EXPECT_EQ(edit->windowTitle(), "新增变量");
            auto* name = qobject_cast<QLineEdit*>(Control(edit, CVariableEditDlg::kName));
            // The name is not taken over from #y, as names must be unique in the set; only the
            // leading # is given.
            EXPECT_EQ(name->text(), "#");
            // The other values start from the selected row.
            EXPECT_EQ(qobject_cast<QPlainTextEdit*>(Control(edit, CVariableEditDlg::kFormula))
                          ->toPlainText(),
                      "pzt(1)");
            Retype(edit, CVariableEditDlg::kName, "#m");
            ClickButton(edit, IDOK);
        });
    EXPECT_EQ(Column(0), (QStringList{"#z", "#y", "#t", "#m"}));
    EXPECT_EQ(Column(1).last(), "pzt(1)");
    // The new variable is appended as row 3 and selected.
    EXPECT_EQ(List().GetFirstSelected(), 3);

    Select({0});
    WithModalDialog([&] { DoubleClickRow(List(), 0); },
                    [&](QWidget* edit) {
                        EXPECT_EQ(edit->windowTitle(), "修改变量");
                        Retype(edit, CVariableEditDlg::kFormula, "zw()+\"x\"");
                        ClickButton(edit, IDOK);
                    });
    EXPECT_EQ(Column(1).first(), "zw()+\"x\"");
    EXPECT_EQ(List().GetFirstSelected(), 0);

    // Rows 1 and 3 are #y and #m, so #z and #t remain. The selection goes to row 1, where the
    // first deleted row was and #t now stands.
    Select({1, 3});
    ClickButton(dialog.get(), CVariablesDlg::kDeleteButton);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Column(0), (QStringList{"#z", "#t"}));
    EXPECT_EQ(List().GetFirstSelected(), 1);

    EXPECT_EQ(original.IsEqual(RelationSet()), 1);  // the caller's set is untouched
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->m_variables.variables.GetSize(), 2);
    // OK leaves the edited copy in m_variables for the caller to take.
    EXPECT_EQ(dialog->m_variables.IsEqual(original), 0);
}

TEST_F(VariablesDlgTest, PastingItsOwnCopyAsksOncePerVariable) {
    Open(RelationSet());
    PressCtrl(Qt::Key_A);
    PressCtrl(Qt::Key_C);
    QString copied;
    ASSERT_TRUE(GetTextFromClipboard(copied, dialog.get(), CVariablesListCtrl::kClipboardFormat));
    // Three variables with four values each, name, formula, type and note, make 12 line breaks.
    EXPECT_EQ(copied.count(u'\n'), 12);
    EXPECT_TRUE(List().IsCommandEnabled(ui::ID_EDIT_PASTE));

    // Yes, No, Yes: the first and third are replaced by their copies (equal anyway).
    messages.Answer(IDYES).Answer(IDNO).Answer(IDYES);
    PressCtrl(Qt::Key_V);
    EXPECT_EQ(messages.Texts(),
              (QStringList{"变量“#z”已存在，覆盖它吗？", "变量“#y”已存在，覆盖它吗？",
                           "变量“#t”已存在，覆盖它吗？"}));
    ASSERT_EQ(messages.Shown().size(), 3u);
    EXPECT_EQ(messages.Shown()[0].caption, "黄牌警告：");
    // The set is equal whichever question got Yes, because each copy matches the variable it
    // replaces.
    EXPECT_EQ(dialog->m_variables.IsEqual(RelationSet()), 1);

    // Into another set the variables are appended.
    CVariableSet other;
    // #q shares no name with the copied variables, so nothing is asked.
    other.variables.Add(CVariable("#q", "1", 4, ""));
    Open(other);
    messages.Clear();
    PressCtrl(Qt::Key_V);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Column(0), (QStringList{"#q", "#z", "#y", "#t"}));
    // The type 100 and the note come through the clipboard unchanged as well.
    EXPECT_EQ(dialog->m_variables.variables[3], RelationSet().variables[2]);
    EXPECT_EQ(List().GetFirstSelected(), 3);
}

TEST_F(VariablesDlgTest, DefaultsAskOnlyWhenTheListHoldsVariables) {
    Open(CVariableSet());
    // Row -1 opens the menu away from any variable; the command does not need a selection.
    ASSERT_TRUE(ChooseListMenuCommand(List(), -1, report::ID_DEFAULT_VARIABLES));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Column(0), (QStringList{"#z", "#y", "#y1"}));

    messages.Answer(IDNO);
    ASSERT_TRUE(ChooseListMenuCommand(List(), -1, report::ID_DEFAULT_VARIABLES));
    EXPECT_EQ(messages.Texts(), QStringList{"取默认值时将先清除当前变量表，继续吗？"});
    // After No the list is as before, neither emptied nor doubled.
    EXPECT_EQ(Column(0).size(), 3);

    Open(RelationSet());
    messages.Answer(IDYES);
    ASSERT_TRUE(ChooseListMenuCommand(List(), -1, report::ID_DEFAULT_VARIABLES));
    // #t is gone: the list is cleared before the defaults come in. SetDefaults by itself only
    // appends, as VariableDefaultsTest.cpp shows with #own, so without the clearing there would be
    // six rows.
    EXPECT_EQ(Column(0), (QStringList{"#z", "#y", "#y1"}));
    EXPECT_EQ(Column(3).first(), "当前账务数据文件名");
}

}  // namespace
