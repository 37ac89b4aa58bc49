#pragma once
// The report window as the walk and the by-hand test find it: the report module's number on the
// module bar, its tree chosen as a person chooses it, and the report window that is active.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>

#include "report/BbDataType.h"
#include "report/tree/VoduTree.h"
#include "report/view/VoduChildFrm.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/app/scenario/Scenario.h"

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

}  // namespace scenario
