/*
 * Filters the application's events for windows being hidden and activates the window the user
 * returns to. The filter never consumes an event, so hiding goes on as usual.
 */
#include "ui/dialogs/WindowActivation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "ui/dialogs/WindowPlacement.h"

namespace ui {
namespace {

// Popups, tool tips and windows that decline the focus neither trigger the guard nor get the
// activation from it.
bool TakesActivation(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) &&
           !window->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// The window the user returns to when `closing` goes.
QWidget* WindowUnder(const QWidget* closing) {
    // ApplicationMainWindow can return a hidden window, so visibility is tested here.
    const auto usable = [closing](QWidget* window) {
        return window && window != closing && window->isVisible() && TakesActivation(window);
    };
    if (QWidget* parent = closing->parentWidget(); parent && usable(parent->window()))
        return parent->window();
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal)) return modal;
    if (QWidget* main = ApplicationMainWindow(); usable(main)) return main;
    return nullptr;
}

class ActivationGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !TakesActivation(window)) return false;
        const QWidget* active = QApplication::activeWindow();
        // While another window is active, moving the activation would take the keyboard away from
        // it.
        if (active && active != window) return false;
        if (QWidget* under = WindowUnder(window)) under->activateWindow();
        return false;
    }
};

}  // namespace

void GiveActivationBackOnClose() {
    static QObject* guard = nullptr;
    // A call made before the application exists leaves guard null, so a later call can still
    // install it.
    if (guard || !qApp) return;
    guard = new ActivationGuard(qApp);
    qApp->installEventFilter(guard);
}

}  // namespace ui
