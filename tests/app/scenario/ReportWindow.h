#pragma once
// The report window as the walk and the by-hand tests find it: the report module's number on the
// module bar, its tree chosen as a person chooses it, the report window that is active, a new
// report made as a newcomer makes one, and its cells as a person clicks them.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include "platform/app/MessageCodes.h"
#include "report/BbDataType.h"
#include "report/format/FormatDialogs.h"
#include "report/tree/VoduTree.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/report/view/DrawnCellText.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"

namespace scenario {

constexpr int kReportModule = 3;

// A click on the tab 报表 of the module bar, then one on the root of its report tree: the tree,
// its root current; null (with a test failure) when either is not there.
inline CVoduTree* ReportTreeAtItsRoot(Scenario& scenario) {
    QTabBar* tabs = scenario.Frame()->GetModuleBar()->GetTabBar();
    int reportTab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("报表")) reportTab = i;
    if (reportTab < 0) {
        ADD_FAILURE() << "no tab 报表 on the module bar";
        return nullptr;
    }
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(reportTab).center());
    auto* reports = dynamic_cast<CBbDataType*>(scenario.App().FindDataType(kReportModule));
    CVoduTree* tree = reports ? reports->GetTree() : nullptr;
    if (!tree || !QTest::qWaitFor([tree] { return tree->isVisible(); })) {
        ADD_FAILURE() << "the report tree does not show";
        return nullptr;
    }
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(root).center());
    EXPECT_EQ(tree->currentItem(), root);
    return tree;
}

inline CVoduChildFrm* ActiveReportFrame(Scenario& scenario) {
    return qobject_cast<CVoduChildFrm*>(scenario.Frame()->GetActiveChildFrame());
}

inline CVoduView* FirstPane(CVoduChildFrm* frame) {
    return frame ? frame->GetSplitter()->Pane(0, 0) : nullptr;
}

// A new report as a newcomer makes one: the 报表 tab, its tree's root, Ctrl+N, then 格式 →
// 增加行、栏 with the columns and rows; the page setup is the new report's own. The report window
// with its first pane focused; null (with a test failure) when it did not come.
inline CVoduChildFrm* NewReportByHand(Scenario& scenario, int columns, int rows) {
    CQvMainFrm* main = scenario.Frame();
    CVoduTree* tree = ReportTreeAtItsRoot(scenario);
    if (!tree) return nullptr;
    QTest::keyClick(tree, Qt::Key_N, Qt::ControlModifier);
    CVoduChildFrm* frame = ActiveReportFrame(scenario);
    if (!frame) {
        ADD_FAILURE() << "Ctrl+N opened no report window";
        return nullptr;
    }
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {QStringLiteral("格式(&O)"), QStringLiteral("增加行、栏 ...")});
        },
        [&](QWidget* dialog) {
            TypeInto(dialog, CRowColumnDlg::kRowCount, QString::number(rows));
            TypeInto(dialog, CRowColumnDlg::kColumnCount, QString::number(columns));
            ClickButton(dialog, platform::app::IDOK);
        });
    // A window manager gives the activation back to the main window when a dialog closes; the
    // offscreen platform leaves no window active.
    ShowActive(main);
    CVoduView* view = FirstPane(frame);
    if (!QTest::qWaitFor([view] { return view->hasFocus(); })) {
        ADD_FAILURE() << "the new report's pane has no focus";
        return nullptr;
    }
    return frame;
}

// A click on the middle of a cell that shows in the pane.
inline void ClickCell(CVoduView* view, int column, int row) {
    const QPoint centre = view->GetCellRect(column, row).center() - view->ScrollPosition();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre);
}

}  // namespace scenario
