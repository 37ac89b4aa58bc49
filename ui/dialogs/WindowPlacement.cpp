#include "ui/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <optional>

namespace ui {
namespace {

CRectMemory* g_memory = nullptr;

// Where the client area of a framed dialog stands in its frame, as last seen on a dialog that
// was remembered (none until one was). Main windows, maximised, often have thinner frames.
std::optional<QPoint> g_dialogClientOffset;

bool IsDialog(const QWidget* window) {
    return window->windowType() == Qt::Dialog;
}

bool HasNoFrame(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return (window->windowFlags() & Qt::FramelessWindowHint) || type == Qt::Popup ||
           type == Qt::ToolTip || type == Qt::SplashScreen;
}

// Until a window manager has framed the window on the screen, Qt knows no frame for it: its
// frame and its client rectangle are the same, and a move places the client rectangle.
bool FrameKnown(const QWidget* window) {
    return window->frameGeometry() != window->geometry();
}

// Where the client area will stand in the frame the window gets: for a dialog as on the last
// dialog remembered, else as on the window's parent or the main window when they have a frame.
QPoint ExpectedClientOffset(const QWidget* window) {
    if (HasNoFrame(window)) return {};
    if (IsDialog(window) && g_dialogClientOffset) return *g_dialogClientOffset;
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    for (const QWidget* framed : {parent, static_cast<const QWidget*>(ApplicationMainWindow())})
        if (framed && framed != window && framed->isVisible() && FrameKnown(framed))
            return framed->geometry().topLeft() - framed->frameGeometry().topLeft();
    return {};
}

// Moves the window so that its frame's top-left corner stands at the corner. A shown window's
// frame is known and Qt places it; before the window manager has framed the window, Qt places
// the client area at the point and the frame would come above and left of it: the client area
// goes where it will stand in its frame.
void MoveFrameTo(QWidget* window, const QPoint& corner) {
    if (!window->isWindow() || !window->testAttribute(Qt::WA_WState_Created) ||
        FrameKnown(window)) {
        window->move(corner);
        return;
    }
    window->move(corner + ExpectedClientOffset(window));
}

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
    if (window->isWindow() && IsDialog(window) && window->isVisible() && !HasNoFrame(window))
        g_dialogClientOffset = window->geometry().topLeft() - window->frameGeometry().topLeft();
    memory.Remember(key, ScreenRectOf(window));
}

bool MoveToRemembered(const CRectMemory& memory, int key, QWidget* window) {
    QRect remembered;
    if (!window || memory.Find(key, remembered) < 0) return false;
    MoveFrameTo(window, remembered.topLeft());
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
    MoveFrameTo(window, placed.topLeft());
    window->update();
    return true;
}

}  // namespace ui
