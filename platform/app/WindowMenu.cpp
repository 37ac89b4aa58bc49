/*
 * Builds a menu of fixed commands followed by a numbered list of open child frames. Dynamic
 * properties mark the menu and the listed entries, so that a refill can tell its own entries from
 * the commands. Each refill deletes the old entries and makes new ones that activate their frame
 * when triggered.
 */
#include "platform/app/WindowMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

#include "platform/app/ChildFrame.h"
#include "platform/app/CommandAction.h"
#include "platform/app/MainFrame.h"

namespace platform::app {
namespace {

constexpr char kWindowMenu[] = "kavoWindowMenu";
constexpr char kWindowEntry[] = "kavoWindowEntry";
// As many windows as one digit can number.
constexpr int kMaxListed = 9;

}  // namespace

QMenu* CreateWindowMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("窗口(&W)"), parent);
    AddCommand(menu, ID_WINDOW_CASCADE, QStringLiteral("层叠(&C)"));
    AddCommand(menu, ID_WINDOW_TILE, QStringLiteral("平铺(&T)"));
    AddCommand(menu, ID_WINDOW_ARRANGE, QStringLiteral("排列图标(&A)"));
    menu->setProperty(kWindowMenu, true);
    return menu;
}

bool IsWindowMenu(const QMenu* menu) {
    return menu && menu->property(kWindowMenu).toBool();
}

void FillWindowList(QMenu* menu, const MainFrame& frame) {
    // actions() returns the list by value, so removing entries inside the loop does not disturb
    // the iteration.
    for (QAction* action : menu->actions())
        if (action->property(kWindowEntry).toBool()) {
            menu->removeAction(action);
            delete action;
        }
    const std::vector<ChildFrame*> frames = frame.GetChildFrames();
    if (frames.empty()) return;
    // The separator carries the mark too; otherwise each refill would leave one more behind.
    menu->addSeparator()->setProperty(kWindowEntry, true);
    const ChildFrame* active = frame.GetActiveChildFrame();
    int number = 0;
    for (ChildFrame* child : frames) {
        if (++number > kMaxListed) break;
        auto* entry =
            menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(child->windowTitle()));
        entry->setProperty(kWindowEntry, true);
        entry->setCheckable(true);
        entry->setChecked(child == active);
        // A frame may be destroyed while its entry still exists; the guarded pointer then turns
        // null and the entry does nothing.
        QPointer<ChildFrame> target(child);
        QObject::connect(entry, &QAction::triggered, entry, [target] {
            if (target && target->mdiArea()) target->mdiArea()->setActiveSubWindow(target);
        });
    }
}

}  // namespace platform::app
