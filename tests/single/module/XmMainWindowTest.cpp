// The main window on the single-entry tab: its templates listed and its Settings menu shown.

#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include "forms/templatelist/QvTemplateList.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/single/support/SingleFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CQvBar.h"
#include "ui/lists/ListControl.h"

namespace {

using XmMainWindowTest = SingleFixture;

// The test reads from the outside in: the tab, the template list behind it, then the menu bar's
// texts, so the module must be selected before the last two are looked at.
TEST_F(XmMainWindowTest, TheSingleEntryTabListsItsFormsAndShowsItsSettingsMenu) {
    ASSERT_TRUE(app.CreateMainFrame());
    CQvMainFrm* frame = app.GetQvMainFrm();
    frame->resize(1024, 720);
    frame->show();
    QTabBar* tabs = frame->GetModuleBar()->GetTabBar();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("单式账"));
    frame->SelectModule(1);
    auto* list = dynamic_cast<CQvTemplateList*>(Single().GetTemplateList());
    ASSERT_NE(list, nullptr);
    list->RefreshList();
    // The count matches the eight templates that XmModuleTest checks one by one; a template added
    // there needs this number raised too.
    EXPECT_EQ(list->GetItemCount(), 8);
    // The texts come from the menu whose title matches exactly. A missing menu leaves the list
    // empty, so it shows up as a failed comparison.
    QStringList settings;
    for (QAction* action : frame->menuBar()->actions())
        if (action->menu() && action->text() == u"设置(&S)")
            for (QAction* item : action->menu()->actions()) settings << item->text();
    EXPECT_EQ(settings, (QStringList{"设置账户...", "年初账户余额...", "外币账户设置..."}));
    frame->PlaceModuleBar(QSize(640, 600), CQvBar::kDockLeft);
    list->SetViewStyle(ui::ListControl::kReportView);
    // The wait lets the new layout settle at the set size before the picture is taken.
    QTRY_COMPARE(frame->size(), QSize(1024, 720));
    ExpectScreenshot(frame, QStringLiteral("single_main_window"));
}

}  // namespace
