#include "ui/dialogs/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace ui {
namespace {

CRectMemory* g_memory = nullptr;

// The frame of the last framed dialog seen: what a dialog not framed yet will get.
std::optional<QMargins> g_dialogFrame;

bool IsDialog(const QWidget* window) {
    return window->windowType() == Qt::Dialog;
}

bool HasNoFrame(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return (window->windowFlags() & Qt::FramelessWindowHint) || type == Qt::Popup ||
           type == Qt::ToolTip || type == Qt::SplashScreen;
}

// The frame the window system gives the window now, asked of the window itself: a widget keeps
// the frame it knew when it last moved, and a dialog that a window manager frames without moving
// it keeps none. Until a window manager has framed the window there is none; while it builds the
// frame it may report nonsense, which counts as none.
QMargins FrameOf(const QWidget* window) {
    QMargins frame;
    if (const QWindow* handle = window->windowHandle()) {
        frame = handle->frameMargins();
    } else {
        const QRect outer = window->frameGeometry();
        const QRect client = window->geometry();
        frame = QMargins(client.left() - outer.left(), client.top() - outer.top(),
                         outer.right() - client.right(), outer.bottom() - client.bottom());
    }
    const bool sensible =
        frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return sensible ? frame : QMargins();
}

// The window's client rectangle on the screen as the window system has it. A widget keeps its own
// record, which can lag behind: a main window maximised again under a window manager keeps the
// place it asked for, above the title bar the window manager gave it.
QRect ClientRectOf(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle()) return handle->geometry();
    return window->geometry();
}

bool IsFramed(const QWidget* window) {
    return window && window->isWindow() && !FrameOf(window).isNull();
}

// Notes the frame of a framed dialog, for dialogs that open later.
void NoteDialogFrame(const QWidget* window) {
    if (IsDialog(window) && !HasNoFrame(window) && IsFramed(window))
        g_dialogFrame = FrameOf(window);
}

// A dialog on the screen that has its frame, the reference preferred.
const QWidget* FramedDialogShown(const QWidget* reference) {
    if (reference && reference->isVisible() && IsDialog(reference) && !HasNoFrame(reference) &&
        IsFramed(reference))
        return reference;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && IsDialog(top) && !HasNoFrame(top) && IsFramed(top)) return top;
    return nullptr;
}

QScreen* ScreenOf(const QWidget* window) {
    const QWidget* reference = window ? OpeningReference(window) : nullptr;
    if (reference && reference->screen()) return reference->screen();
    if (window && window->screen()) return window->screen();
    return QGuiApplication::primaryScreen();
}

// Sets the client position of a top-level window; a child widget is moved in its parent.
void SetClientPosition(QWidget* window, const QPoint& clientTopLeft) {
    if (!window->isWindow()) {
        window->move(window->parentWidget()->mapFromGlobal(clientTopLeft));
        return;
    }
    if (window->geometry().topLeft() == clientTopLeft) return;
    window->setGeometry(QRect(clientTopLeft, window->size()));
}

// Centres the window again once the window it was centred over appears. Until a window manager
// has shown a window, the window's place is the one the program asked for, not the one it gets: a
// main window shown maximised just before a dialog opens over it (the login at start) still
// covers the whole screen with its client area, which its frame then pushes down by half the
// height of its title bar. A window that was placed since (by the program or the user) stays.
class CentreAgainOnAppearing : public QObject {
public:
    CentreAgainOnAppearing(QWidget* window, QWindow* reference)
        : QObject(window),
          m_window(window),
          m_reference(reference),
          m_centredAt(window->geometry().topLeft()) {
        reference->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_reference || event->type() != QEvent::Expose || !m_reference->isExposed())
            return false;
        m_reference->removeEventFilter(this);
        if (m_window->isVisible() && m_window->geometry().topLeft() == m_centredAt) {
            const bool placed = m_window->testAttribute(Qt::WA_Moved);
            CentreOnReference(m_window);
            m_window->setAttribute(Qt::WA_Moved, placed);
        }
        deleteLater();
        return false;
    }

private:
    QWidget* m_window;
    QPointer<QWindow> m_reference;
    QPoint m_centredAt;
};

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

QWidget* OpeningReference(const QWidget* dialog) {
    if (QWidget* parent = dialog->parentWidget()) return parent->window();
    // A dialog opening is not active yet: the active window is the one it opens over, unless that
    // is a popup of the moment (a menu, a please-wait picture).
    QWidget* active = QApplication::activeWindow();
    if (active && active != dialog && active->isVisible() && !HasNoFrame(active) &&
        (active->windowType() == Qt::Window || active->windowType() == Qt::Dialog))
        return active;
    QWidget* main = ApplicationMainWindow();
    return main != dialog ? main : nullptr;
}

QRect ScreenRectOf(const QWidget* widget) {
    if (!widget) return {};
    if (widget->isWindow()) return ClientRectOf(widget).marginsAdded(FrameOf(widget));
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QMargins ExpectedFrameMargins(const QWidget* window) {
    if (!window || !window->isWindow() || HasNoFrame(window)) return {};
    if (IsFramed(window)) {
        NoteDialogFrame(window);
        return FrameOf(window);
    }
    if (const QWidget* shown = FramedDialogShown(OpeningReference(window))) {
        NoteDialogFrame(shown);
        return FrameOf(shown);
    }
    if (g_dialogFrame) return *g_dialogFrame;
    // No dialog was framed yet: as the window it opens over is framed.
    const QWidget* reference = OpeningReference(window);
    return IsFramed(reference) ? FrameOf(reference) : QMargins();
}

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = ScreenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QRect PulledInside(const QRect& rect, const QRect& area) {
    QRect pulled = rect;
    if (pulled.right() > area.right()) pulled.moveRight(area.right());
    if (pulled.bottom() > area.bottom()) pulled.moveBottom(area.bottom());
    if (pulled.left() < area.left()) pulled.moveLeft(area.left());
    if (pulled.top() < area.top()) pulled.moveTop(area.top());
    return pulled;
}

void PlaceClientAt(QWidget* window, const QPoint& clientTopLeft) {
    if (!window) return;
    if (!window->isWindow()) {
        SetClientPosition(window, clientTopLeft);
        return;
    }
    const QMargins frame = ExpectedFrameMargins(window);
    const QRect area = AvailableArea(window);
    QRect framed = QRect(clientTopLeft, window->size()).marginsAdded(frame);
    if (!area.isEmpty()) framed = PulledInside(framed, area);
    SetClientPosition(window, framed.marginsRemoved(frame).topLeft());
}

void KeepOnScreen(QWidget* window) {
    if (window) PlaceClientAt(window, window->geometry().topLeft());
}

void CentreOnReference(QWidget* window) {
    if (!window) return;
    const QWidget* reference = OpeningReference(window);
    // The client areas' centres meet: that does not hang on frames, which a window manager may
    // give later, so a dialog centres the same over the same window every time.
    const QRect over = reference ? ClientRectOf(reference) : AvailableArea(window);
    const QPoint centre(over.x() + over.width() / 2, over.y() + over.height() / 2);
    PlaceClientAt(window, centre - QPoint(window->width() / 2, window->height() / 2));
    if (reference && reference->isVisible() && window->isWindow()) {
        QWindow* handle = reference->windowHandle();
        if (handle && !handle->isExposed()) new CentreAgainOnAppearing(window, handle);
    }
}

void RememberWindow(CRectMemory& memory, int key, const QWidget* window) {
    if (!window) return;
    if (window->isWindow()) {
        NoteDialogFrame(window);
        memory.Remember(key, window->geometry());
        return;
    }
    memory.Remember(key, ScreenRectOf(window));
}

bool MoveToRemembered(const CRectMemory& memory, int key, QWidget* window) {
    QRect remembered;
    if (!window || memory.Find(key, remembered) < 0) return false;
    PlaceClientAt(window, remembered.topLeft());
    window->update();
    return true;
}

CRectMemory::Metrics PlacementMetrics(const QWidget* window) {
    CRectMemory::Metrics metrics;
    const QMargins frame = ExpectedFrameMargins(window);
    metrics.dialogFrameWidth = frame.left();
    metrics.dialogFrameHeight = frame.bottom();
    metrics.captionHeight = frame.top() - frame.bottom();
    const QScreen* screen = ScreenOf(window);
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
    // The placement arithmetic places frames: the window's is the one it will have.
    const QMargins frame = window->isWindow() ? ExpectedFrameMargins(window) : QMargins();
    const QRect placed = CRectMemory::PlaceRect(mode, window->geometry().marginsAdded(frame),
                                                ScreenRectOf(reference), PlacementMetrics(window));
    PlaceClientAt(window, placed.marginsRemoved(frame).topLeft());
    window->update();
    return true;
}

}  // namespace ui
