/*
 * Keeps at most one balloon current for the whole program. ShowRefusalNote drops a note that
 * belongs to another field, reuses one of the same field, and hands the text to Show, which sizes,
 * places and times it. The balloon then hides itself on its timer, on a click, or when its field
 * loses the focus or is hidden.
 */
#include "ui/input/RefusalNote.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace ui {
namespace {

// One note at a time, a child of the field it speaks of so that it goes with the field.
class RefusalNote : public QLabel {
public:
    explicit RefusalNote(QWidget* field)
        : QLabel(field, Qt::ToolTip | Qt::FramelessWindowHint), m_field(field) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(4);
        m_expiry.setSingleShot(true);
        connect(&m_expiry, &QTimer::timeout, this, &QWidget::hide);
        field->installEventFilter(this);
    }

    QWidget* Field() const { return m_field; }

    void Show(const QString& note, const QRect& area) {
        setText(note);
        adjustSize();
        const QRect shown = area.isEmpty() ? m_field->rect() : area;
        QPoint at = m_field->mapToGlobal(shown.bottomLeft() + QPoint(0, 2));
        if (const QScreen* screen = m_field->screen()) {
            // Above the field where the screen ends below it.
            const QRect room = screen->availableGeometry();
            // With the screen ending at y 1079, a field from 1036 to 1060 and a note 30 high, the
            // note would start at 1062 and pass the end, so it starts at 1036 - 30 - 2 = 1004.
            if (at.y() + height() > room.bottom())
                at.setY(m_field->mapToGlobal(shown.topLeft()).y() - height() - 2);
            // qBound needs a minimum not above its maximum; qMax ensures that for a note wider
            // than the screen, which then starts at the left edge.
            at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
        }
        move(at);
        show();
        raise();
        m_expiry.start(kRefusalNoteMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_field &&
            (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
            hide();
        return false;
    }

    void mousePressEvent(QMouseEvent*) override { hide(); }

private:
    QWidget* m_field;
    QTimer m_expiry;
};

// The QPointer turns null when a field is destroyed along with its child note, so the next refusal
// makes a new note instead of using a dead pointer.
QPointer<RefusalNote>& CurrentNote() {
    static QPointer<RefusalNote> note;
    return note;
}

}  // namespace

void ShowRefusalNote(QWidget* field, const QString& note, const QRect& area) {
    if (!field || note.isEmpty()) return;
    QPointer<RefusalNote>& current = CurrentNote();
    if (current && current->Field() != field) {
        current->hide();
        current->deleteLater();
        current = nullptr;
    }
    if (!current) current = new RefusalNote(field);
    current->Show(note, area);
}

}  // namespace ui
