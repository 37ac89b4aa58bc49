// The general ledger's pane in the module bar: one row per ledger form in registration order,
// stored variants after their template's registered form, forms whose documents are not yet
// installed listed but not opened, and copying of forms between year data files.

#include <QFile>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include "forms/FormsCommands.h"
#include "forms/structure/FormStructure.h"
#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/InstalledDocuments.h"
#include "platform/app/MessageCodes.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CQvBar.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ClipboardRows.h"

using namespace platform::app;

namespace {

// Checks which rows the ledger's form list shows, which commands a selected row allows and how
// forms are copied, using the list inside a main frame. A test first writes the forms it needs
// through StoreForm and then calls ShowList, which builds the window if there is none and rereads
// the rows; Rows turns them into short texts to compare. Message boxes go through the fixture's
// messages object, so an answer must be queued before the key press that raises the question.
class LedgerTemplateListTest : public LedgerFixture {
protected:
    // The main frame is built on the first call only. The refresh runs each time, so forms stored
    // before the call are among the rows even when the window already exists.
    CQvTemplateList& ShowList() {
        if (!app.GetQvMainFrm()) {
            EXPECT_TRUE(app.CreateMainFrame());
            app.GetQvMainFrm()->resize(1024, 720);
            app.GetQvMainFrm()->show();
        }
        auto* list = dynamic_cast<CQvTemplateList*>(Ledger().GetTemplateList());
        EXPECT_NE(list, nullptr);
        list->RefreshList();
        return *list;
    }
    // The key (file, template number, form number) is set before the title and the open flag, and
    // nothing reaches the file until SaveAll. The database is a parameter so that a form can also
    // be put into a second year file.
    static void StoreForm(platform::db::Database& database, int flag, int form,
                          const QString& storedTitle, int open) {
        CFormStructure layout;
        layout.SetKey(&database, flag, form);
        layout.SetStoredTitle(storedTitle);
        layout.m_nOpen = open;
        layout.SaveAll();
    }
    // Joins template number, form number and check mark: a checked row of template 101, form 2,
    // reads "101/2+", an unchecked one ends in "-".
    static QStringList Rows(const CQvTemplateList& list) {
        QStringList rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows << list.GetItemText(i, 1) + u'/' + list.GetItemText(i, 2) +
                        (list.GetItemCheck(i) ? u'+' : u'-');
        return rows;
    }
};

// Forms 3 and 2 of template 101 are stored in that order and must come out as 2, 3. The templates
// themselves are not sorted by number: 107 stands before 106 and 110 before 109.
TEST_F(LedgerTemplateListTest, RowsFollowRegistrationThenStoredVariantsByNumber) {
    StoreForm(Db(), 101, 0, QStringLiteral("记账凭证汇总表"), 0);
    StoreForm(Db(), 101, 3, QStringLiteral("\t汇总三"), 1);
    StoreForm(Db(), 101, 2, QStringLiteral("汇总二"), 1);
    StoreForm(Db(), 100, 1, QStringLiteral("不列出"), 1);  // 100 takes no added forms
    CQvTemplateList& list = ShowList();
    // The check mark does not mirror m_nOpen: 101/0 was stored with 0 and still reads "+".
    EXPECT_EQ(Rows(list), (QStringList{"100/0+", "101/0+", "101/2+", "101/3+", "102/0+", "107/0+",
                                       "106/0+", "108/0+", "110/0+", "109/0+", "111/0-"}));
    // Row 3 is 101/3, whose title was stored with a leading tab that the list does not show.
    EXPECT_EQ(list.GetItemText(3, 0), QStringLiteral("汇总三"));
    EXPECT_EQ(list.GetItemText(5, 3), QStringLiteral("搜索分类账记录"));

    // No ledger document is installed yet: every row is listed, none opens.
    list.DeselectAllItems();
    list.SelectRow(0);
    EXPECT_FALSE(list.IsCommandEnabled(ui::ID_LIST_NEW));
    EXPECT_FALSE(list.IsCommandEnabled(ui::ID_LIST_OPEN));
    EXPECT_FALSE(list.IsCommandEnabled(forms::ID_ADD_FORM));  // 100 takes no added forms
    list.DeselectAllItems();
    list.SelectRow(1);
    EXPECT_TRUE(list.IsCommandEnabled(forms::ID_ADD_FORM));
}

TEST_F(LedgerTemplateListTest, InstalledDocumentEnablesNewAndOpenForOperatorsWithTheRight) {
    CQvTemplateList& list = ShowList();
    // Having a document installed is enough to enable the commands; nothing is opened here, so
    // both functions may return null.
    InstallDocument(
        100, [] { return nullptr; }, [] { return nullptr; });
    list.DeselectAllItems();
    list.SelectRow(0);
    EXPECT_TRUE(list.IsCommandEnabled(ui::ID_LIST_NEW));
    EXPECT_TRUE(list.IsCommandEnabled(ui::ID_LIST_OPEN));
    // With the rights cut down to 0001 the document is still installed, yet the row loses its
    // check mark and can no longer be opened.
    GrantRights({"0001"});
    list.RefreshList();
    list.SelectRow(0);
    EXPECT_FALSE(list.GetItemCheck(0));
    EXPECT_FALSE(list.IsCommandEnabled(ui::ID_LIST_OPEN));
    // Two empty functions count as no document, which takes the installation of template 100 back
    // at the end of the test.
    InstallDocument(100, {}, {});
    EXPECT_FALSE(IsDocumentInstalled(100));
}

TEST_F(LedgerTemplateListTest, AddingACopyOfTheSummaryTwiceNumbersOnWithOnePrefix) {
    StoreForm(Db(), 101, 0, QStringLiteral("记账凭证汇总表"), 0);
    CQvTemplateList& list = ShowList();
    // Row 1 is selected afresh in both rounds, so both copies are made from the registered form
    // 101/0 and not from the first copy. That gives equal titles with a single prefix, told apart
    // by the form number.
    for (int i = 0; i < 2; ++i) {
        list.DeselectAllItems();
        list.SelectRow(1);
        ASSERT_TRUE(ChooseSelectionMenuCommand(list, forms::ID_ADD_FORM));
    }
    EXPECT_EQ(list.GetItemText(2, 0), QStringLiteral("复件_记账凭证汇总表"));
    EXPECT_EQ(list.GetItemText(3, 0), QStringLiteral("复件_记账凭证汇总表"));
    EXPECT_EQ(list.GetItemText(3, 2), QStringLiteral("2"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=101 And "
                                   "sFna='复件_记账凭证汇总表'")),
              2);
}

// Two refusals are covered: a paste into the file the form was copied from stops with an error,
// and a paste from another file asks before overwriting and changes nothing on No.
TEST_F(LedgerTemplateListTest, TheVoucherFormIsPastedOnlyFromAnotherFileAndOnlyWhenConfirmed) {
    StoreForm(Db(), 100, 0, QStringLiteral("记账凭证"), 0);
    CQvTemplateList& list = ShowList();
    list.DeselectAllItems();
    list.SelectRow(0);
    PressListKey(list, Qt::Key_C, Qt::ControlModifier);
    PressListKey(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), QStringList{"系统不能产生该种文档模扳的复件！"});
    EXPECT_EQ(messages.Shown().back().icon, MB_ICONSTOP);

    const QString otherPath = app.Folder() + QStringLiteral("/2006.kvd");
    MakeYearFile(app, otherPath, 2006);
    {
        // The block ends the life of this handle before the list has to read the same file during
        // the paste.
        auto other = platform::db::Database::Open(otherPath);
        StoreForm(*other, 100, 0, QStringLiteral("去年的凭证"), 0);
    }
    // Stands in for a copy made in the other year file: the path names the source, and the row
    // text "100 0" holds template and form number.
    ui::WriteClipboardRows(519, false, otherPath, {QStringLiteral("100 0")});
    messages.Clear();
    messages.Answer(IDNO);
    const qint32 before = Count(QStringLiteral("Select Count(*) From QvFormList"));
    PressListKey(list, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), QStringList{"该文档模扳已存在，覆盖吗？"});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList")), before);
    // An unchanged row count alone would not reveal an overwritten form, so last year's title is
    // looked for as well.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where sFna='去年的凭证'")), 0);
}

TEST_F(LedgerTemplateListTest, ListHidesAndShowsTheModuleBar) {
    CQvTemplateList& list = ShowList();
    ASSERT_TRUE(app.IsTemplateBoxVisible());
    // The list's context menu hides the bar; 查看 → 模板框 brings it back.
    ASSERT_TRUE(ChooseListMenuCommand(list, 0, shell::ID_TEMPLATE_BOX));
    EXPECT_FALSE(app.IsTemplateBoxVisible());
    // The list went out of sight together with the bar, so the same command is now given from the
    // main window.
    ASSERT_TRUE(PressCommand(ShowMainFrame(app), shell::ID_TEMPLATE_BOX));
    EXPECT_TRUE(app.IsTemplateBoxVisible());
}

TEST_F(LedgerTemplateListTest, MainWindowShowsTheLedgersForms) {
    CQvTemplateList& list = ShowList();
    CQvMainFrm* frame = app.GetQvMainFrm();
    QTabBar* tabs = frame->GetModuleBar()->GetTabBar();
    ASSERT_GE(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("复式账"));
    EXPECT_TRUE(list.isVisible());
    QStringList menus;
    for (QAction* action : frame->menuBar()->actions()) menus << action->text();
    EXPECT_TRUE(menus.contains(QStringLiteral("设置(&S)")));
    // Wide enough for the template numbers and descriptions of the report view.
    frame->PlaceModuleBar(QSize(640, 600), CQvBar::kDockLeft);
    list.SetViewStyle(ui::ListControl::kReportView);
    list.DeselectAllItems();
    list.SelectRow(0);
    // Placing the bar may take effect only as events are processed; the picture is compared once
    // the frame has its set size.
    QTRY_COMPARE(frame->size(), QSize(1024, 720));
    ExpectScreenshot(frame, QStringLiteral("ledger-template-list"));
}

}  // namespace
