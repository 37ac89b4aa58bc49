/*
 * Marks windows with a dynamic property, finds the marked ones among the application's top-level
 * widgets and hides them, repainting what they covered.
 */
#include "platform/app/WaitWindows.h"

#include <QApplication>
#include <QWidget>

namespace platform::app {
namespace {

constexpr char kWaitWindow[] = "waitWindow";

}  // namespace

void MarkAsWaitWindow(QWidget* window) {
    if (window) window->setProperty(kWaitWindow, true);
}

bool IsWaitWindow(const QWidget* window) {
    // A window that was never marked has no such property; the invalid value reads as false.
    return window && window->property(kWaitWindow).toBool();
}

void HideWaitWindows() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && IsWaitWindow(window)) HideAndRepaintBelow(window);
}

void HideAndRepaintBelow(QWidget* window) {
    if (!window) return;
    const QRect area = window->frameGeometry();
    window->hide();
    // repaint() paints at once, where update() would wait for the event loop, which a busy caller
    // may not reach soon.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->frameGeometry().intersects(area))
            other->repaint();
    }
}

}  // namespace platform::app
