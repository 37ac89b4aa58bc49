// Dialogs 872 (templates and their lines), 874 (one template) and 873 (one line), driven
// offscreen by control id against the test year file.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/module/LedgerDialogs.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/templates/EntryTemplateDlg.h"
#include "ledger/templates/EntryTemplateEditDlgs.h"
#include "shell/app/SettingsDialogs.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/Clipboard.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;

// Drives the template dialog and its two edit dialogs through their controls, and checks the
// outcome in the tables AutDir (templates) and AutCer (lines), in the recorded messages and in the
// log. AddTemplate puts rows straight into a year file, and Open then shows the dialog over them,
// so data has to be added before the dialog is opened. Which list is active decides what the
// dialog's own buttons work on; Select only changes the selection, while ClickRow also makes its
// list the active one. Nested modal dialogs are handled by driver functions that run while the
// opening click is still in progress.
class EntryTemplateDialogs : public LedgerFixture {
protected:
    // The right 0122 is what allows changes here: the test that grants 0001 alone finds the
    // editing commands disabled.
    void SetUp() override {
        LedgerFixture::SetUp();
        GrantRights({"0001", "0122"});
    }
    // Stores a template with flag 1 and one line for each number in lines. A line n has the memo
    // "第n行" in quotes, account 1001, direction -1 (shown as 贷) and amount 100. Without db the rows
    // go into the open year file.
    void AddTemplate(const char* n, const char* name, std::initializer_list<const char*> lines = {},
                     platform::db::Database* db = nullptr) {
        platform::db::Database& target = db ? *db : Db();
        ASSERT_TRUE(InsertEntryTemplate({n, QString::fromUtf8(name), 1}, target));
        for (const char* rn : lines)
            ASSERT_TRUE(InsertEntryTemplateLine(
                n, {rn, QStringLiteral("\"第%1行\"").arg(rn), "1001", -1, 1, "100", ""}, target));
    }
    // The dialog is shown without a modal loop, so the test goes on at once and can still read
    // result() after the dialog has closed. With pick set, OK hands back the chosen template
    // instead of opening one for editing.
    std::unique_ptr<CEntryTemplateDlg> Open(bool pick = false) {
        auto dialog = std::make_unique<CEntryTemplateDlg>(Db(), pick);
        ShowActive(dialog.get());
        return dialog;
    }
    static QStringList Column(CQvListCtrl& list, int column) {
        QStringList texts;
        for (int row = 0; row < list.GetItemCount(); ++row) texts << list.GetItemText(row, column);
        return texts;
    }
    // Replaces the selection without a mouse click. Where the active list matters, a test has to
    // click a row or set the focus itself.
    static void Select(CQvListCtrl& list, std::initializer_list<int> rows) {
        list.DeselectAllItems();
        for (int row : rows) list.SetItemSelected(row, true);
    }
    // Takes the Chinese or plain literals of this file as UTF-8 and hides the base class's
    // version, which has to be named in full.
    int Count(const char* sql) { return LedgerFixture::Count(QString::fromUtf8(sql)); }
};

// Follows one dialog from the proposed number through two refusals to a stored template, then
// opens a second one to meet the taken number.
TEST_F(EntryTemplateDialogs, TemplateDialogProposesChecksAndRefusesTakenNumbers) {
    EntryTemplateRecord cleared;
    {
        CEntryTemplateEditDlg edit(Db(), cleared, true);
        ShowActive(&edit);
        EXPECT_EQ(edit.windowTitle(), "增加自动凭证模板目录...");
        // The table is still empty, so numbering starts at 1.
        EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateEditDlg::kNumber)->text(), "1");
        EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateEditDlg::kName)->text(), "");
        EXPECT_EQ(edit.GetDlgItemAs<QComboBox>(CEntryTemplateEditDlg::kFlag)->currentText(), "0");
        // digits only in the number, no quotes in the name
        Retype(&edit, CEntryTemplateEditDlg::kNumber, "1a';2");
        // The letter, the quote and the semicolon are dropped while typing, which leaves 12 of
        // "1a';2".
        EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateEditDlg::kNumber)->text(), "12");
        ClickButton(&edit, CEntryTemplateEditDlg::kConfirm);
        EXPECT_EQ(messages.Texts(), QStringList{"模板名称不能为空，请重输!"});
        TypeInto(&edit, CEntryTemplateEditDlg::kName, "O'Brien\"计提");
        EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateEditDlg::kName)->text(), "OBrien计提");
        auto* flag = edit.GetDlgItemAs<QComboBox>(CEntryTemplateEditDlg::kFlag);
        // The fifth entry of the box is chosen; it arrives in column bz as 4, as the query further
        // down shows.
        ASSERT_TRUE(ChooseInDropDown(flag, flag->itemText(4)));
        Retype(&edit, CEntryTemplateEditDlg::kNumber, "");
        messages.Clear();
        ClickButton(&edit, CEntryTemplateEditDlg::kConfirm);
        EXPECT_EQ(messages.Texts(), QStringList{"模板序号不能为空，请重输!"});
        // The refusal puts the keyboard back on the number field, where 999 is typed next.
        EXPECT_TRUE(Control(&edit, CEntryTemplateEditDlg::kNumber)->hasFocus());
        TypeInto(&edit, CEntryTemplateEditDlg::kNumber, "999");
        ClickButton(&edit, CEntryTemplateEditDlg::kConfirm);
        EXPECT_EQ(edit.result(), IDOK);
        ExpectScreenshot(&edit, QStringLiteral("ledger-entry-template-874"));
    }
    // RTrim takes off trailing blanks, so the comparison does not depend on how the columns pad
    // their text.
    EXPECT_EQ(Text("Select RTrim(NA)+'/'+RTrim(bz) From AutDir Where N=999"), "OBrien计提/4");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(103, QStringLiteral("增加凭证分录模板")));

    // 999 as the highest number: 999 is proposed and refused as taken
    messages.Clear();
    CEntryTemplateEditDlg edit(Db(), cleared, true);
    ShowActive(&edit);
    EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateEditDlg::kNumber)->text(), "999");
    TypeInto(&edit, CEntryTemplateEditDlg::kName, "另一个");
    ClickButton(&edit, CEntryTemplateEditDlg::kConfirm);
    EXPECT_EQ(messages.Texts(), QStringList{"模板序号已存在，请重输!"});
    // Stops the test here if no message was recorded, since the next line reads the first element.
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].caption, "Qelmar软件");
    EXPECT_TRUE(edit.isVisible());
    // The refused confirmation left the table with the first template alone.
    EXPECT_EQ(Count("Select Count(*) From AutDir"), 1);
}

// Fills the fields one at a time, so that each confirmation fails on the next missing field: memo,
// account, amount. With these filled, a taken line number is refused, and a free one stores the
// line.
TEST_F(EntryTemplateDialogs, LineDialogChecksInItsOrderAndStoresTheLine) {
    AddTemplate("2", "二", {"1", "2"});
    EntryTemplateLineRecord line;
    line.Clear();
    CEntryTemplateLineEditDlg edit(Db(), "2", line, true);
    ShowActive(&edit);
    EXPECT_EQ(edit.windowTitle(), "增加模板(2)分录取数公式...");
    EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateLineEditDlg::kLine)->text(), "3");
    EXPECT_TRUE(edit.GetDlgItemAs<QRadioButton>(CEntryTemplateLineEditDlg::kDebit)->isChecked());
    EXPECT_TRUE(
        edit.GetDlgItemAs<QRadioButton>(CEntryTemplateLineEditDlg::kAllSubAccounts)->isChecked());
    // One round of the check: the field to fill, its text and the message expected afterwards.
    // Field 0 means that nothing is typed, which makes the first round confirm an untouched
    // dialog.
    struct Step {
        int field;
        const char* text;
        const char* refusal;
    };
    const Step steps[] = {
        {0, "", "分录摘要不能为空，请重输!"},
        {CEntryTemplateLineEditDlg::kMemo, "\"计提\"", "会计科目不能为空，请重输!"},
        {CEntryTemplateLineEditDlg::kAccount, "1001;66*x", "分录金额取数分式不能为空，请重输!"},
    };
    // What was typed in earlier rounds stays in the dialog, so a round gets past the refusals
    // before it. Clearing the messages first leaves just the one of this round to compare.
    for (const Step& step : steps) {
        messages.Clear();
        if (step.field) TypeInto(&edit, step.field, QString::fromUtf8(step.text));
        ClickButton(&edit, CEntryTemplateLineEditDlg::kConfirm);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(step.refusal)});
        EXPECT_TRUE(edit.isVisible());
    }
    EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateLineEditDlg::kAccount)->text(),
              "1001;66*");  // letters refused
    // The closing quote is not accepted by the field; the stored formula below is yjm(1001).
    TypeInto(&edit, CEntryTemplateLineEditDlg::kAmount, "yjm(1001)'");
    ClickButton(&edit, CEntryTemplateLineEditDlg::kUsedSubAccounts);
    ClickButton(&edit, CEntryTemplateLineEditDlg::kCredit);
    EXPECT_TRUE(edit.GetDlgItemAs<QRadioButton>(CEntryTemplateLineEditDlg::kCredit)->isChecked());
    Retype(&edit, CEntryTemplateLineEditDlg::kLine, "2");
    messages.Clear();
    ClickButton(&edit, CEntryTemplateLineEditDlg::kConfirm);
    EXPECT_EQ(messages.Texts(), QStringList{"分录序号已存在，请重输!"});
    EXPECT_TRUE(Control(&edit, CEntryTemplateLineEditDlg::kLine)->hasFocus());
    ExpectScreenshot(&edit, QStringLiteral("ledger-entry-template-line-873"));
    // Numbers may leave gaps: 5 is accepted although 3 and 4 are free, and the line is read back
    // as the third.
    Retype(&edit, CEntryTemplateLineEditDlg::kLine, "5");
    ClickButton(&edit, CEntryTemplateLineEditDlg::kConfirm);
    EXPECT_EQ(edit.result(), IDOK);
    CEntryTemplateLineArray lines;
    LoadEntryTemplateLines("2", lines, Db());
    // Guards the access to lines[2] below.
    ASSERT_EQ(lines.GetSize(), 3);
    // The -1 comes from the credit button and the 1 after it from the button for used
    // sub-accounts, both clicked above in place of the defaults.
    EXPECT_EQ(lines[2],
              (EntryTemplateLineRecord{"5", "\"计提\"", "1001;66*", -1, 1, "yjm(1001)", ""}));
    EXPECT_EQ(app.LogRows().back(), std::make_pair(103, QStringLiteral("增加凭证分录模板记录")));
}

// The account field holds 1002 when the button is clicked, so the account list must open on row 1.
// Taking row 0 instead has to put 1001 into the field and leave the memo as it was.
TEST_F(EntryTemplateDialogs, TheAccountButtonTakesTheChosenAccount) {
    AddTemplate("2", "二");
    for (const char* code : {"1001", "1002"})
        Db().Execute(QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                    "Values('%1','科目',1,'0','0','','0',0,0,'','','')")
                         .arg(QLatin1String(code)));
    EntryTemplateLineRecord line;
    CEntryTemplateLineEditDlg edit(Db(), "2", line, true);
    ShowActive(&edit);
    TypeInto(&edit, CEntryTemplateLineEditDlg::kMemo, "\"计提\"");
    TypeInto(&edit, CEntryTemplateLineEditDlg::kAccount, "1002");
    // The click does not return before the account dialog is closed, so the choice is made in the
    // driver function that runs meanwhile.
    WithModalDialog([&] { ClickButton(&edit, CEntryTemplateLineEditDlg::kAccountButton); },
                    [](QWidget* window) {
                        auto* accounts = qobject_cast<CAccountDlg*>(window);
                        ASSERT_NE(accounts, nullptr);
                        // it starts at the pattern's account
                        EXPECT_EQ(accounts->GetList().GetSelectedRows(), QList<int>{1});
                        accounts->GetList().DeselectAllItems();
                        // Both the selection and the focus are moved to row 0, so that the open
                        // button finds the same row by either.
                        accounts->GetList().SetItemSelected(0, true);
                        accounts->GetList().SetItemFocused(0, true);
                        ClickButton(window, CAccountDlg::kOpen);
                    });
    EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateLineEditDlg::kAccount)->text(), "1001");
    EXPECT_EQ(edit.GetDlgItemAs<QLineEdit>(CEntryTemplateLineEditDlg::kMemo)->text(), "\"计提\"");
}

// Goes from showing the lines of the selected template to copying lines between templates and
// within one, and ends with a template copied onto its own file.
TEST_F(EntryTemplateDialogs, ListsShowTheSelectedTemplatesLines) {
    AddTemplate("2", "二", {"1", "2", "3"});
    AddTemplate("5", "五");
    auto dialog = Open();
    auto& templates = dialog->Templates();
    // The first template is selected on opening: without a click its lines and its caption are
    // already shown.
    EXPECT_EQ(Column(templates, 0), QStringList({"2", "5"}));
    EXPECT_EQ(Column(dialog->Lines(), 1), QStringList({"\"第1行\"", "\"第2行\"", "\"第3行\""}));
    EXPECT_EQ(Column(dialog->Lines(), 3), QStringList({"贷", "贷", "贷"}));
    auto* caption = dialog->GetDlgItemAs<QLabel>(CEntryTemplateDlg::kCaption);
    EXPECT_EQ(caption->text(), "(2)二的分录：");
    ExpectScreenshot(dialog.get(), QStringLiteral("ledger-entry-templates-872"));

    // With two templates selected there is no single owner for the lines, so the line list and the
    // caption are emptied and a new line cannot be added.
    Select(templates, {0, 1});
    EXPECT_EQ(dialog->Lines().GetItemCount(), 0);
    EXPECT_EQ(caption->text(), "");
    EXPECT_FALSE(dialog->Lines().IsCommandEnabled(ui::ID_LIST_NEW));
    Select(templates, {1});
    // Template 5 has no lines yet, but its caption appears as soon as it alone is selected.
    EXPECT_EQ(caption->text(), "(5)五的分录：");

    // Lines 1 and 3 of template 2 pasted into template 5 become its lines 1 and 3.
    Select(templates, {0});
    Select(dialog->Lines(), {0, 2});
    // The rows stay on the clipboard while the selection moves on to the template that receives
    // them.
    PressListKey(dialog->Lines(), Qt::Key_C, Qt::ControlModifier);
    Select(templates, {1});
    PressListKey(dialog->Lines(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Column(dialog->Lines(), 0), QStringList({"1", "3"}));
    EXPECT_EQ(Column(dialog->Lines(), 1), QStringList({"\"第1行\"", "\"第3行\""}));
    EXPECT_EQ(app.LogRows().back().second, "从" + YearPath() + "粘贴凭证分录模板记录");
    // into template 2 itself: nothing changes
    Select(templates, {0});
    PressListKey(dialog->Lines(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Count("Select Count(*) From AutCer Where N=2"), 3);

    // a template pasted into its own file
    PressListKey(templates, Qt::Key_C, Qt::ControlModifier);
    messages.Clear();
    PressListKey(templates, Qt::Key_V, Qt::ControlModifier);
    // Unlike lines pasted into their own template, a template pasted into its own file is answered
    // with a message.
    EXPECT_EQ(messages.Texts(), QStringList{"不能就地粘贴！"});
    EXPECT_EQ(Count("Select Count(*) From AutDir"), 2);
}

// 打开 works on one row of the list last clicked: without it, it opens nothing and says why, and
// the keyboard goes back to that list.
TEST_F(EntryTemplateDialogs, OkWithoutOneRowSaysWhy) {
    AddTemplate("2", "二", {"1", "2"});
    AddTemplate("5", "五");
    // Row 0 is clicked first and then one row is Ctrl+clicked. A Ctrl+click on row 0 takes its
    // selection away and leaves no row, one on row 1 adds a second row; these are the two ways to
    // miss having exactly one.
    const struct {
        const char* refusal;
        bool pick;
        bool lines;
        int ctrlClicked;  // the row Ctrl+clicked after a click on row 0
        const char* said;
    } cases[] = {
        {"two templates", false, false, 1, "只能选择一个模板！"},
        {"no line", false, true, 0, "未选择分录！"},
        {"no template to pick", true, false, 0, "未选择模板！"},
        {"two templates to pick", true, false, 1, "只能选择一个模板！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        messages.Clear();
        auto dialog = Open(c.pick);
        // Selects template 2 first, so that its lines are on show for the case that works on the
        // line list.
        ClickRow(dialog->Templates(), 0);
        // The two lists are cast to their common base because the conditional needs one type for
        // both branches.
        CQvListCtrl& list = c.lines ? static_cast<CQvListCtrl&>(dialog->Lines())
                                    : static_cast<CQvListCtrl&>(dialog->Templates());
        ClickRow(list, 0);
        ClickRow(list, c.ctrlClicked, Qt::ControlModifier);
        ASSERT_EQ(dialog->IsLineListActive(), c.lines);
        // No drivers are passed, since OK is expected to open no further dialog in these cases.
        EXPECT_EQ(WithModalDialogs([&] { ClickButton(dialog.get(), IDOK); }, {}), 0);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.said)});
        // The focus may return only after more events have run, so the check waits for it instead
        // of reading it once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list.ActiveView()));
    }
}

TEST_F(EntryTemplateDialogs, TemplatesTravelToAnotherYearFile) {
    AddTemplate("2", "二", {"1", "3"});
    const QString otherPath = app.Folder() + QStringLiteral("/2008.kvd");
    auto other = platform::db::Database::Create(otherPath);
    // A new file has to be given the ledger's tables before AddTemplate can insert into it.
    CreateLedgerTables(*other);
    AddTemplate("7", "七", {}, other.get());
    {
        auto dialog = Open();
        // The copy needs no selection here, as the dialog opens with its one template selected.
        // The rows outlast the dialog, which is gone before the paste.
        PressListKey(dialog->Templates(), Qt::Key_C, Qt::ControlModifier);
    }
    CEntryTemplateDlg target(*other, false);
    ShowActive(&target);
    PressListKey(target.Templates(), Qt::Key_V, Qt::ControlModifier);
    // The pasted 2 is placed before 7 by number, not added at the end, and becomes the template on
    // show.
    EXPECT_EQ(Column(target.Templates(), 0), QStringList({"2", "7"}));
    EXPECT_EQ(target.ShownTemplate(), "2");
    EXPECT_EQ(Column(target.Lines(), 0), QStringList({"1", "3"}));
    // Name and flag are joined without a separator: 二 and the flag 1 that AddTemplate stores.
    EXPECT_EQ(QuerySingleText(*other, "Select RTrim(NA)+RTrim(bz) From AutDir Where N=2"), "二1");
    EXPECT_EQ(app.LogRows().back().second, "从" + YearPath() + "粘贴凭证分录模板");
}

// Runs through both modes, since picking a template must stay possible for an operator who may not
// change one.
TEST_F(EntryTemplateDialogs, WithoutTheRightOnlyCopyAndPickRemain) {
    AddTemplate("2", "二", {"1"});
    AddTemplate("5", "五");
    GrantRights({"0001"});
    for (bool pick : {false, true}) {
        auto dialog = Open(pick);
        for (int id :
             {CEntryTemplateDlg::kNew, CEntryTemplateDlg::kModify, CEntryTemplateDlg::kDelete})
            EXPECT_FALSE(Control(dialog.get(), id)->isEnabled());
        for (CQvListCtrl* list : {static_cast<CQvListCtrl*>(&dialog->Templates()),
                                  static_cast<CQvListCtrl*>(&dialog->Lines())}) {
            Select(*list, {0});
            EXPECT_TRUE(list->IsCommandEnabled(ui::ID_EDIT_COPY));
            for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_LIST_DELETE})
                EXPECT_FALSE(list->IsCommandEnabled(id)) << id;
            // even when sent, the commands change nothing
            PressListKey(*list, Qt::Key_Delete);
            PressListKey(*list, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(Count("Select Count(*) From AutDir"), 2);
        EXPECT_EQ(Count("Select Count(*) From AutCer"), 1);
        if (pick) {
            Select(dialog->Templates(), {1});
            // The line list received the last keys in the loop above. OK works on the active list,
            // so the template list needs the focus back before template 5 can be picked.
            dialog->Templates().setFocus();
            ClickButton(dialog.get(), IDOK);
            EXPECT_EQ(dialog->result(), IDOK);
            EXPECT_EQ(dialog->m_chosen, "5");
        }
    }
}

// Adds two templates through a dialog that reopens after each confirmation, then deletes a line,
// then the templates.
TEST_F(EntryTemplateDialogs, AddingInSeriesAndDeleting) {
    AddTemplate("2", "二", {"1", "2", "3"});
    auto dialog = Open();
    // two templates in a row, the series ends with Cancel
    const auto add = [](const char* name) {
        return [name](QWidget* edit) {
            // a new template proposes the current one's name
            EXPECT_FALSE(qobject_cast<QLineEdit*>(Control(edit, CEntryTemplateEditDlg::kName))
                             ->text()
                             .isEmpty());
            Retype(edit, CEntryTemplateEditDlg::kName, QString::fromUtf8(name));
            ClickButton(edit, CEntryTemplateEditDlg::kConfirm);
        };
    };
    // One driver per opening: the first two confirm 甲 and 乙, the third cancels, and that ends the
    // series.
    WithModalDialogs([&] { ClickButton(dialog.get(), CEntryTemplateDlg::kNew); },
                     {add("甲"), add("乙"), [](QWidget* edit) { ClickButton(edit, IDCANCEL); }});
    // Numbering goes on from the highest number, 2, giving 3 and 4; the last one added is selected
    // and shown.
    EXPECT_EQ(Column(dialog->Templates(), 0), QStringList({"2", "3", "4"}));
    EXPECT_EQ(dialog->Templates().GetSelectedRows(), QList<int>{2});
    EXPECT_EQ(dialog->ShownTemplate(), "4");

    // deleting line 2 of template 2
    ShowActive(dialog.get());
    ClickRow(dialog->Templates(), 0);
    ClickRow(dialog->Lines(), 1);
    EXPECT_TRUE(dialog->IsLineListActive());
    ClickButton(dialog.get(), CEntryTemplateDlg::kDelete);
    // The remaining lines keep their numbers; 3 does not move up to 2.
    EXPECT_EQ(Column(dialog->Lines(), 0), QStringList({"1", "3"}));
    EXPECT_EQ(app.LogRows().back(), std::make_pair(103, QStringLiteral("删除凭证分录模板记录")));

    // deleting every template closes the dialog as cancelled, the lines going with them (the
    // log keeps the note without its last blank)
    ClickRow(dialog->Templates(), 0);
    Select(dialog->Templates(), {0, 1, 2});
    ClickButton(dialog.get(), CEntryTemplateDlg::kDelete);
    EXPECT_EQ(dialog->result(), IDCANCEL);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Count("Select Count(*) From AutDir"), 0);
    EXPECT_EQ(Count("Select Count(*) From AutCer"), 0);
    EXPECT_EQ(app.LogRows().back(), std::make_pair(103, QStringLiteral("删除分录模板：二 甲 乙")));
}

// Calls the dialog through the entry that the ledger installs for the settings menu, and checks
// that it opens for editing and not for picking.
TEST_F(EntryTemplateDialogs, TheSettingsMenuOpensTheTemplatesToEdit) {
    AddTemplate("2", "二");
    // A copy of the installed entries is kept and written back at the end, because
    // InstallLedgerDialogs changes the shared set that other tests may use too.
    const SettingsDialogs before = GetSettingsDialogs();
    InstallLedgerDialogs();
    // Stops before the call below if no function was installed, since calling an empty one would
    // throw.
    ASSERT_TRUE(GetSettingsDialogs().entryTemplates);
    WithModalDialog([&] { GetSettingsDialogs().entryTemplates(Db(), 0); },
                    [](QWidget* window) {
                        auto* dialog = qobject_cast<CEntryTemplateDlg*>(window);
                        ASSERT_NE(dialog, nullptr);
                        EXPECT_FALSE(dialog->IsPickMode());
                        EXPECT_EQ(dialog->Templates().GetItemCount(), 1);
                        ClickButton(dialog, IDCANCEL);
                    });
    GetSettingsDialogs() = before;
}

}  // namespace
