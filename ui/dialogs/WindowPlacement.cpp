#include "ui/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace ui {
namespace {

CRectMemory* g_memory = nullptr;

}  // namespace

CRectMemory& WindowRectMemory() {
    static CRectMemory processMemory;
    return g_memory ? *g_memory : processMemory;
}

void SetWindowRectMemory(CRectMemory* memory) {
    g_memory = memory;
}

QWidget* ApplicationMainWindow() {
    QWidget* hidden = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow*>(widget)) continue;
        if (widget->isVisible()) return widget;
        if (!hidden) hidden = widget;
    }
    return hidden;
}

QRect ScreenRectOf(const QWidget* widget) {
    if (!widget) return {};
    if (widget->isWindow()) return widget->frameGeometry();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void RememberWindow(CRectMemory& memory, int key, const QWidget* window) {
    if (!window) return;
    memory.Remember(key, ScreenRectOf(window));
}

bool MoveToRemembered(const CRectMemory& memory, int key, QWidget* window) {
    QRect remembered;
    if (!window || memory.Find(key, remembered) < 0) return false;
    window->move(remembered.topLeft());
    window->update();
    return true;
}

CRectMemory::Metrics PlacementMetrics(const QWidget* window, const QWidget* reference) {
    CRectMemory::Metrics metrics;
    const QWidget* framed = nullptr;
    for (const QWidget* candidate : {window, reference}) {
        if (candidate && candidate->isWindow() && candidate->isVisible() &&
            candidate->frameGeometry() != candidate->geometry()) {
            framed = candidate;
            break;
        }
    }
    if (framed) {
        const QRect frame = framed->frameGeometry();
        const QRect client = framed->geometry();
        metrics.dialogFrameWidth = client.x() - frame.x();
        metrics.dialogFrameHeight = frame.bottom() - client.bottom();
        metrics.captionHeight = client.y() - frame.y() - metrics.dialogFrameHeight;
    } else {
        const QStyle* style = window ? window->style() : QApplication::style();
        metrics.dialogFrameWidth = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        metrics.dialogFrameHeight = metrics.dialogFrameWidth;
        metrics.captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
    }
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) metrics.screenHeight = screen->geometry().y() + screen->geometry().height();
    return metrics;
}

bool PlaceWindow(const CRectMemory& memory, int key, QWidget* window, int mode, bool parentFlag,
                 QWidget* reference) {
    if (!window) return false;
    if (MoveToRemembered(memory, key, window) || mode == CRectMemory::kStayInPlace) return true;
    if (!reference && !parentFlag) reference = ApplicationMainWindow();
    if (!reference) reference = window->parentWidget();
    if (!reference) return false;
    const QRect placed = CRectMemory::PlaceRect(mode, ScreenRectOf(window), ScreenRectOf(reference),
                                                PlacementMetrics(window, reference));
    window->move(placed.topLeft());
    window->update();
    return true;
}

}  // namespace ui
