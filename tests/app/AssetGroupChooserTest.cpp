// 固定资产卡片 opened from the module bar for the first time: the cards' group account has not been
// chosen yet, and the form's default group "171" is no account of the chart. The account chooser
// starts on the chart's 固定资产 account, or with no row selected where the chart has none, and
// never greets the person with a note about a code nobody typed. The code the person then types
// into the list opens the cards of that group.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLabel>

#include "assets/cards/AstCardDoc.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "platform/app/ChildFrame.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"

namespace {

// The chart holds 1601 under the name given; the chooser is looked at as it opens, then 1601 is
// typed and Alt+O pressed. The codes of the rows selected at the opening.
QStringList OpenTheCardsFirstTime(const char* name1601) {
    Scenario scenario;
    EXPECT_TRUE(scenario.Start());
    // The administrator may open the cards (right 0129), from his next login on.
    scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0129')"));
    EXPECT_TRUE(scenario.LogIn(2007));
    const QString rows[] = {QStringLiteral("1001,库存现金"), QStringLiteral("1601,") + name1601,
                            QStringLiteral("1601-1,办公设备"), QStringLiteral("1602,累计折旧")};
    for (const QString& row : rows) {
        const QStringList parts = row.split(u',');
        scenario.Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','%2',%3)")
                                  .arg(parts[0], parts[1])
                                  .arg(parts[0].count(u'-') + 1));
    }
    scenario.Messages().Clear();
    ui::ListControl* forms = scenario::ClickFormRow(scenario, 1, QStringLiteral("固定资产卡片"));
    if (!forms) return {};
    QStringList selected;
    WithModalDialog(
        [&] { DoubleClickRow(*forms, forms->GetSelectedRows().value(0)); },
        [&](QWidget* modal) {
            auto* chooser = qobject_cast<CAccountDlg*>(modal);
            ASSERT_NE(chooser, nullptr);
            ASSERT_TRUE(WaitUntilActive(chooser));
            QAbstractItemView* list = chooser->GetList().ActiveView();
            QTRY_VERIFY(list->hasFocus());
            chooser->GetList().GetSelectedTexts(selected);
            EXPECT_EQ(
                qobject_cast<QLabel*>(Control(chooser, CAccountDlg::kUnknownCodeNote))->text(),
                QString());
            EXPECT_EQ(scenario.Messages().Texts(), QStringList());
            PressKeysAtPace(list, QStringLiteral("1601"), 500);
            scenario::PressAlt(chooser, Qt::Key_O);
            QTRY_VERIFY(!chooser->isVisible());
        });
    EXPECT_EQ(scenario.Messages().Texts(), QStringList());
    CQvMainFrm* main = scenario.Frame();
    EXPECT_EQ(main->GetChildFrames().size(), 1u);
    auto* cards =
        main->GetChildFrames().empty()
            ? nullptr
            : dynamic_cast<CAstCardDoc*>(main->GetActiveChildFrame()->GetActiveDocument());
    EXPECT_NE(cards, nullptr);
    if (cards) {
        EXPECT_EQ(cards->m_group.Code(), QStringLiteral("1601"));
    }
    return selected;
}

TEST(AssetGroupChooser, AFirstOpeningStartsOnTheChartsFixedAssetAccount) {
    EXPECT_EQ(OpenTheCardsFirstTime("固定资产"), QStringList{QStringLiteral("1601")});
}

TEST(AssetGroupChooser, AFirstOpeningWithoutAFixedAssetAccountSelectsNothing) {
    EXPECT_EQ(OpenTheCardsFirstTime("房屋及设备"), QStringList());
}

}  // namespace
