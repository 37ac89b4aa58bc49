// The group account of 固定资产卡片 chosen as a bookkeeper chooses it: Ctrl+O on the form's row,
// the code typed into the account chooser's list at a slow typist's pace, Alt+O. A typed code
// selects the row it begins and that row is the group account the cards open on; a code no row
// begins leaves no row selected, and Alt+O then says so and takes nothing, instead of opening the
// cards of another account. The keyboard is then back in the list: the right code typed at once
// and Alt+O open the cards on it.
//
// The single-entry ledger's chart chosen from 按户录入数据's 浏览...: a code no row begins, then
// Alt+O or Enter, is said and refused; the code typed next at once is the account taken.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "assets/cards/AstCardDoc.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "platform/app/ChildFrame.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/entries/XmEntryDialogs.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"

using platform::app::ChildFrame;

TEST(AccountChooser, TheCodeTypedIntoTheListIsTheAccountTaken) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    // The administrator may open the cards (right 0129), from his next login on.
    scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0129')"));
    ASSERT_TRUE(scenario.LogIn(2007));
    for (const char* row : {"1001,库存现金", "1002,银行存款", "1601,固定资产", "1601-1,办公设备",
                            "1602,累计折旧", "2202,应付账款"}) {
        const QStringList parts = QString::fromUtf8(row).split(u',');
        scenario.Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','%2',%3)")
                                  .arg(parts[0], parts[1])
                                  .arg(parts[0].count(u'-') + 1));
    }
    const struct {
        const char* typed;
        const char* taken;  // null: nothing may be taken
    } cases[] = {
        {"1601", "1601"},                        // the code
        {"16", "1601"},                          // the first row it begins
        {"1602", "1602"},                        // a row below the first one it matched on the way
        {"2", "2202"},       {"1699", nullptr},  // begins no row
        {"1601-1", nullptr},                     // a sub-account: not in the list of the top level
    };
    CQvMainFrm* main = scenario.Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        scenario.Messages().Clear();
        ui::ListControl* forms =
            scenario::ClickFormRow(scenario, 1, QStringLiteral("固定资产卡片"));
        ASSERT_NE(forms, nullptr);
        const auto before = main->GetChildFrames();
        bool stayed = false;
        WithModalDialog(
            [&] { QTest::keyClick(forms->ActiveView(), Qt::Key_O, Qt::ControlModifier); },
            [&](QWidget* modal) {
                auto* chooser = qobject_cast<CAccountDlg*>(modal);
                ASSERT_NE(chooser, nullptr);
                ASSERT_TRUE(WaitUntilActive(chooser));
                // The chooser opens with its first row selected and the focus in its list.
                QAbstractItemView* list = chooser->GetList().ActiveView();
                QTRY_VERIFY(list->hasFocus());
                // At a slow typist's pace, a key a second.
                PressKeysAtPace(list, QString::fromLatin1(c.typed), 1000);
                scenario::PressAlt(chooser, Qt::Key_O);
                if (c.taken) return;
                // Refused where it can be seen, and nothing taken: the chooser stays open.
                QTRY_COMPARE(scenario.Messages().Texts(),
                             QStringList{QStringLiteral("没有查找到含 “%1”的项！")
                                             .arg(QString::fromLatin1(c.typed))});
                stayed = chooser->isVisible();
                EXPECT_EQ(chooser->GetList().GetSelectedCount(), 0);
                EXPECT_EQ(main->GetChildFrames(), before)
                    << "the cards opened on an account that was not typed";
                // Alt+O gave the button the keyboard; the refusal gives it back to the list, and
                // the code typed at once is a new one.
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
                PressKeysAtFocus(QStringLiteral("1601"));
                PressKeyAtFocus(Qt::Key_O, Qt::AltModifier);
                QTRY_VERIFY(!chooser->isVisible());
            });
        ChildFrame* opened = nullptr;
        for (ChildFrame* frame : main->GetChildFrames())
            if (std::find(before.begin(), before.end(), frame) == before.end()) opened = frame;
        if (!c.taken) {
            EXPECT_TRUE(stayed) << "Alt+O closed the chooser";
            EXPECT_EQ(
                scenario.Messages().Texts(),
                QStringList{
                    QStringLiteral("没有查找到含 “%1”的项！").arg(QString::fromLatin1(c.typed))});
        } else {
            EXPECT_EQ(scenario.Messages().Texts(), QStringList{});
        }
        ASSERT_NE(opened, nullptr) << "the cards did not open";
        auto* cards = dynamic_cast<CAstCardDoc*>(opened->GetActiveDocument());
        ASSERT_NE(cards, nullptr);
        EXPECT_EQ(cards->m_group.Code(), QString::fromLatin1(c.taken ? c.taken : "1601"));
        ASSERT_TRUE(ChooseMenuItem(main, {QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")}));
        QTRY_VERIFY(main->GetChildFrames().empty());
    }
}

TEST(AccountChooser, TheSingleEntryChartTakesTheCodeTypedAfterARefusedOne) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    // The administrator may enter by account (right 0213), from his next login on.
    scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0213')"));
    ASSERT_TRUE(scenario.LogIn(2007));
    for (const char* row : {"1001,现金", "1002,银行存款", "1601,固定资产"}) {
        const QStringList parts = QString::fromUtf8(row).split(u',');
        scenario.Db().Execute(QStringLiteral("Insert Into XM(KNO,NA,CLAS) Values('%1','%2',1)")
                                  .arg(parts[0], parts[1]));
    }
    const struct {
        const char* ending;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } endings[] = {{"Alt+O", Qt::Key_O, Qt::AltModifier}, {"Enter", Qt::Key_Return, {}}};
    for (const auto& e : endings) {
        SCOPED_TRACE(e.ending);
        scenario.Messages().Clear();
        ui::ListControl* forms =
            scenario::ClickFormRow(scenario, 2, QStringLiteral("按户录入数据"));
        ASSERT_NE(forms, nullptr);
        WithModalDialog([&] { QTest::keyClick(forms->ActiveView(), Qt::Key_Return); },
                        [&](QWidget* query) {
                            ASSERT_TRUE(WaitUntilActive(query));
                            WithModalDialog(
                                [&] { ClickButton(query, CXmByAccountDlg::kBrowse); },
                                [&](QWidget* modal) {
                                    auto* chooser = qobject_cast<CAccountDlg*>(modal);
                                    ASSERT_NE(chooser, nullptr);
                                    ASSERT_TRUE(WaitUntilActive(chooser));
                                    QWidget* list = chooser->GetList().ActiveView();
                                    QTRY_COMPARE(QApplication::focusWidget(), list);
                                    PressKeysAtFocus(QStringLiteral("1699"));
                                    PressKeyAtFocus(e.key, e.modifiers);
                                    QTRY_COMPARE(
                                        scenario.Messages().Texts(),
                                        QStringList{QStringLiteral("没有查找到含 “1699”的项！")});
                                    EXPECT_TRUE(chooser->isVisible());
                                    QTRY_COMPARE(QApplication::focusWidget(), list);
                                    PressKeysAtFocus(QStringLiteral("1002"));
                                    PressKeyAtFocus(e.key, e.modifiers);
                                    QTRY_VERIFY(!chooser->isVisible());
                                });
                            EXPECT_EQ(LineEdit(query, CXmByAccountDlg::kAccount)->text(),
                                      QStringLiteral("1002"));
                            ASSERT_TRUE(WaitUntilActive(query));
                            PressKeyAtFocus(Qt::Key_Escape);
                            QTRY_VERIFY(!query->isVisible());
                        });
        EXPECT_EQ(scenario.Messages().Texts(),
                  QStringList{QStringLiteral("没有查找到含 “1699”的项！")});
    }
}
