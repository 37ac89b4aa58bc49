/*
 * Drives the main window and its dialogs with mouse clicks, keys and menu choices, and checks the
 * outcome in the session, on disk or in the messages shown. A modal dialog or popup blocks the
 * call that opens it, so the helpers pass two callbacks: one that opens it and one that works in
 * it while the first is still waiting. Year-end steps build on each other: the new year's file
 * must exist before it can be logged into, and be open before items are carried into it.
 */
#include "tests/app/scenario/RoadDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/FormDataType.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "shell/login/LoginDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "shell/yearfiles/CarryForwardDlg.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/lists/ListControl.h"
#include "ui/lists/ListMenus.h"

namespace scenario {

ui::ListControl* ClickFormRow(Scenario& scenario, int moduleNo, const QString& form) {
    auto* module = dynamic_cast<CFormDataType*>(scenario.App().FindDataType(moduleNo));
    auto* list = module ? dynamic_cast<CQvTemplateList*>(module->GetTemplateList()) : nullptr;
    // One check covers both an unknown module number and a module whose list is of another type,
    // since the cast of a null module is skipped above.
    if (!list) {
        ADD_FAILURE() << "no form list of module " << moduleNo;
        return nullptr;
    }
    if (!scenario.ClickModuleTab(moduleNo)) return nullptr;
    QTRY_VERIFY(list->isVisible());
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, 0) == form) {
            ClickRow(*list, row);
            return list;
        }
    ADD_FAILURE() << "no form " << form.toStdString() << " in the module bar";
    return nullptr;
}

bool LogInByMenu(Scenario& scenario, const QString& operatorNo) {
    ShowActive(scenario.Frame());
    WithModalDialog(
        [&] {
            ChooseMenuItem(scenario.Frame(),
                           {QStringLiteral("文件(&F)"), QStringLiteral("操作环境注册 ...")});
        },
        [&](QWidget* modal) {
            auto* login = qobject_cast<CLoginDlg*>(modal);
            ASSERT_NE(login, nullptr) << "not the login dialog";
            auto* operators = qobject_cast<QComboBox*>(Control(login, CLoginDlg::kOperatorBox));
            // The blank after the number keeps a short number from matching a longer one: "10 "
            // does not find an entry starting with "101 ".
            const int index = operators->findText(operatorNo + u' ', Qt::MatchStartsWith);
            ASSERT_GE(index, 0) << "no operator " << operatorNo.toStdString();
            ASSERT_TRUE(ChooseInDropDown(operators, operators->itemText(index)));
            ClickButton(login, platform::app::IDOK);
        });
    // The session decides the result, not the dialog: a failed ASSERT above leaves only the
    // callback, and this check still runs afterwards.
    const bool changed = scenario.App().GetSession().GetOperatorNo() == operatorNo;
    EXPECT_TRUE(changed) << "still logged in as "
                         << scenario.App().GetSession().GetOperatorNo().toStdString();
    return changed;
}

void TypeFolderAndEnter(QWidget* browser, const QString& folder) {
    ASSERT_NE(qobject_cast<CFolderBrowseDlg*>(browser), nullptr) << "not the folder browser";
    ShowActive(browser);
    QWidget* path = Control(browser, CFolderBrowseDlg::kPathEdit);
    path->setFocus();
    // With the old path selected, the typed folder replaces it instead of being added to it.
    QTest::keyClick(path, Qt::Key_A, Qt::ControlModifier);
    TypeInto(browser, CFolderBrowseDlg::kPathEdit, folder);
    PressEnter(browser);
    // Enter counts as accepted once the browser is gone; a refused folder would leave it open and
    // fail here.
    QTRY_VERIFY(!browser->isVisible());
}

void PressAlt(QWidget* window, Qt::Key letter) {
    ShowActive(window);
    // A dialog just opened over another is active only once the window system's activation has
    // reached it; the letter sent before then finds the other window's buttons, or none.
    ASSERT_TRUE(WaitUntilActive(window)) << window->windowTitle().toStdString();
    // A button pressed by its key clicks a moment later: the press is done once it was released.
    const QString mnemonic = QStringLiteral("&") + QChar(letter);
    // Key_N gives "&N", which also matches "&n" in a button text. If several visible buttons carry
    // the letter, the last one found is the one watched.
    QAbstractButton* pressed = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().contains(mnemonic, Qt::CaseInsensitive))
            pressed = button;
    bool released = false;
    QMetaObject::Connection watch;
    // Connected before the key is sent, so that a release that comes at once is not missed.
    if (pressed)
        watch = QObject::connect(pressed, &QAbstractButton::released, [&] { released = true; });
    QTest::keyClick(window, letter, Qt::AltModifier);
    // The key is sent even when no button carries the letter; there is then no release to wait
    // for.
    if (!pressed) return;
    QTRY_VERIFY(released) << pressed->text().toStdString() << " active "
                          << (QApplication::activeWindow()
                                  ? QApplication::activeWindow()->windowTitle().toStdString()
                                  : std::string("none"))
                          << " focus "
                          << (QApplication::focusWidget()
                                  ? QApplication::focusWidget()->metaObject()->className()
                                  : "none")
                          << " enabled " << pressed->isEnabled();
    // The connected lambda refers to a local flag, which a later release of the same button would
    // write to after this function has returned.
    QObject::disconnect(watch);
}

namespace {

// Sends the context menu event straight to the widget, with the global position a popup needs.
// sendEvent returns only after the handler has, so a handler that runs a popup holds this call
// until the popup closes; callers therefore wrap it in WithPopupMenu.
void RightClickCentre(QWidget* widget) {
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

}  // namespace

void ChooseFromContextMenu(QWidget* widget, int command,
                           const std::function<void(QWidget*)>& drive) {
    const auto rightClick = [&] {
        WithPopupMenu(
            [&] { RightClickCentre(widget); },
            [&](QMenu* menu) { EXPECT_TRUE(ChooseMenuCommand(menu, command)) << command; });
    };
    // The dialog opens while the popup's choice is still being handled, so the whole right click
    // becomes the opening step of WithModalDialog. Without `drive` no dialog is awaited.
    if (drive)
        WithModalDialog(rightClick, drive);
    else
        rightClick();
}

bool IsContextMenuItemEnabled(QWidget* widget, int command) {
    bool enabled = false;
    WithPopupMenu([&] { RightClickCentre(widget); },
                  [&](QMenu* menu) {
                      const QAction* item = ui::FindMenuCommand(*menu, command);
                      // An EXPECT, not an ASSERT, so that the popup is still closed below when the
                      // item is missing.
                      EXPECT_NE(item, nullptr) << "no menu item " << command;
                      enabled = item && item->isEnabled();
                      menu->close();
                  });
    return enabled;
}

void MakeYearFileByMenu(Scenario& scenario, const QString& folder, int year) {
    platform::app::ScriptedMessages messages;
    // Both answers are queued before the dialog opens, in the order the messages ask for them.
    messages.Answer(platform::app::IDYES).Answer(platform::app::IDOK);
    WithModalDialog(
        [&] {
            ChooseMenuItem(scenario.Frame(),
                           {QStringLiteral("系统(&X)"), QStringLiteral("建立新年度数据文件 ...")});
        },
        [&](QWidget* dialog) {
            Retype(dialog, CNewYearFileDlg::kFolder, folder);
            TypeInto(dialog, CNewYearFileDlg::kYear, QString::number(year));
            PressAlt(dialog, Qt::Key_N);
            // Alt+X waits until both messages have been shown, so the dialog is not closed while
            // the file is still being made.
            QTRY_COMPARE(messages.Texts().size(), 2);
            PressAlt(dialog, Qt::Key_X);
            QTRY_VERIFY(!dialog->isVisible());
        });
    // The file on disk is the proof: year 2008 must leave "2008.kvd" in the folder. The message
    // texts are printed if it is missing.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("%1/%2.kvd").arg(folder).arg(year)))
        << messages.Texts().join(u'\n').toStdString();
}

void LogIntoYearByMenu(Scenario& scenario, int year, const QString& folder) {
    WithModalDialog(
        [&] {
            ChooseMenuItem(scenario.Frame(),
                           {QStringLiteral("文件(&F)"), QStringLiteral("操作环境注册 ...")});
        },
        [&](QWidget* login) { Scenario::AnswerLogin(login, year, folder); });
    // Both paths are made absolute, so a relative and an absolute spelling of the same file
    // compare equal.
    EXPECT_EQ(QFileInfo(scenario.App().GetSession().GetFilePath()).absoluteFilePath(),
              QFileInfo(QStringLiteral("%1/%2.kvd").arg(folder).arg(year)).absoluteFilePath());
}

void CarryEveryItemForwardByMenu(Scenario& scenario, const QString& previousYear) {
    // Emptied first, because the wait and the final comparison below must see only the messages of
    // this carrying forward.
    scenario.Messages().Clear();
    WithModalDialog(
        [&] {
            ChooseMenuItem(scenario.Frame(),
                           {QStringLiteral("系统(&X)"), QStringLiteral("年末转账...")});
        },
        [&](QWidget* dialog) {
            EXPECT_EQ(
                qobject_cast<QLabel*>(Control(dialog, CCarryForwardDlg::kPreviousYear))->text(),
                previousYear);
            auto* list = dynamic_cast<ui::ListControl*>(Control(dialog, CCarryForwardDlg::kList));
            ASSERT_NE(list, nullptr);
            // Ctrl+A goes to the view inside the list control, which needs the focus to take it as
            // "select all"; the counts then confirm that no item was left out.
            list->ActiveView()->setFocus();
            QTest::keyClick(list->ActiveView(), Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(list->GetSelectedCount(), list->GetItemCount());
            PressAlt(dialog, Qt::Key_S);
            // The message marks the end of the carrying forward; only then is the dialog closed.
            QTRY_VERIFY(!scenario.Messages().Texts().isEmpty());
            PressAlt(dialog, Qt::Key_X);
            QTRY_VERIFY(!dialog->isVisible());
        });
    // Comparing the whole list also fails the test when a second message, such as an error, was
    // shown.
    EXPECT_EQ(scenario.Messages().Texts(), QStringList{QStringLiteral("结转完毕！")});
}

}  // namespace scenario
