#include "ui/dialogs/EnteredTextFilter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

#include "core/text/EnteredText.h"
#include "ui/dialogs/EnteredTextCheck.h"

namespace ui {
namespace {

constexpr char kNumberField[] = "kavoNumberField";
// Set on a context menu's paste action once it pastes through the check.
constexpr char kCheckedPaste[] = "kavoCheckedPaste";

// An editable text control as the events reach it: an editable combo box receives the keys of
// the line edit inside it, a multi-line edit's viewport the mouse and the drops.
struct TextField {
    QWidget* control = nullptr;  // the control the program made, which carries the marks
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;

    bool IsNumberField() const { return control->property(kNumberField).toBool(); }

    // Puts the text in where the user's paste or typing would have.
    void Insert(const QString& text) const {
        if (line)
            line->insert(text);
        else
            plain->insertPlainText(text);
    }
};

// The scroll area whose viewport the widget is, or the widget.
QWidget* OwnerOfViewport(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget ? area : widget;
}

TextField EditableFieldOf(QObject* watched) {
    if (!watched->isWidgetType()) return {};
    QWidget* widget = OwnerOfViewport(static_cast<QWidget*>(watched));
    TextField field;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        field.line = line;
        auto* combo = qobject_cast<QComboBox*>(line->parentWidget());
        field.control = combo && combo->lineEdit() == line ? combo : static_cast<QWidget*>(line);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (!combo->isEditable() || !combo->lineEdit()) return {};
        field.line = combo->lineEdit();
        field.control = combo;
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        field.plain = plain;
        field.control = plain;
    } else {
        return {};
    }
    const bool readOnly = field.line ? field.line->isReadOnly() : field.plain->isReadOnly();
    if (readOnly || qobject_cast<QFileDialog*>(field.control->window())) return {};
    return field;
}

// What a typed, committed or pasted text becomes in the field.
QString EnteredForm(const TextField& field, const QString& text) {
    return field.IsNumberField() ? WithAsciiNumberForms(text) : text;
}

// A paste from the clipboard (or, on X11, the selection) through the check; true when the
// field's own paste may run as it is.
bool PasteMayRun(const TextField& field, QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QString entered = EnteredForm(field, text);
    if (!AcceptEnteredText(entered)) return false;
    if (entered == text) return true;
    field.Insert(entered);
    return false;
}

// The paste item of a text control's own context menu: the multi-line edit names it, the line
// edit's carries the line edit's text for it (before the shortcut).
bool IsPasteItem(const TextField& field, const QAction* action) {
    if (action->objectName() == QLatin1String("edit-paste")) return true;
    return field.line && action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

// The context menu of a text control pastes through the check instead of straight in.
void CheckPasteOfMenu(QMenu* menu) {
    const TextField field =
        menu->parentWidget() ? EditableFieldOf(menu->parentWidget()) : TextField();
    if (!field.control) return;
    for (QAction* action : menu->actions()) {
        if (!IsPasteItem(field, action) || action->property(kCheckedPaste).toBool()) continue;
        action->setProperty(kCheckedPaste, true);
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QWidget* control = field.control;
        QObject::connect(action, &QAction::triggered, control, [control] {
            const TextField current = EditableFieldOf(control);
            if (!current.control || !PasteMayRun(current, QClipboard::Clipboard)) return;
            if (current.line)
                current.line->paste();
            else
                current.plain->paste();
        });
    }
}

bool FilterKey(QObject* watched, const TextField& field, QKeyEvent* key) {
    if (key->matches(QKeySequence::Paste)) {
        const bool selection = key->key() == Qt::Key_Insert &&
                               key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        return !PasteMayRun(field, selection ? QClipboard::Selection : QClipboard::Clipboard);
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;
    const QString entered = EnteredForm(field, text);
    if (!AcceptEnteredText(entered)) return true;
    if (entered == text) return false;
    QKeyEvent ascii(key->type(), key->key(), key->modifiers(), entered, key->isAutoRepeat(),
                    ushort(key->count()));
    QCoreApplication::sendEvent(watched, &ascii);
    return true;
}

bool FilterInputMethod(QObject* watched, const TextField& field, QInputMethodEvent* input) {
    const QString commit = input->commitString();
    if (commit.isEmpty()) return false;
    const QString entered = EnteredForm(field, commit);
    const bool accepted = AcceptEnteredText(entered);
    if (accepted && entered == commit) return false;
    QInputMethodEvent replaced(input->preeditString(), input->attributes());
    if (accepted)
        replaced.setCommitString(entered, input->replacementStart(), input->replacementLength());
    QCoreApplication::sendEvent(watched, &replaced);
    return true;
}

bool FilterDrop(QObject* watched, const TextField& field, QDropEvent* drop) {
    const QMimeData* data = drop->mimeData();
    if (!data || !data->hasText()) return false;
    const QString text = data->text();
    const QString entered = EnteredForm(field, text);
    if (!AcceptEnteredText(entered)) {
        drop->ignore();
        return true;
    }
    if (entered == text) return false;
    // The ASCII form goes in where the text was dropped.
    const QPoint at = drop->position().toPoint();
    if (field.line) {
        field.line->setCursorPosition(field.line->cursorPositionAt(at));
    } else if (watched == field.plain->viewport()) {
        field.plain->setTextCursor(field.plain->cursorForPosition(at));
    }
    field.Insert(entered);
    drop->acceptProposedAction();
    return true;
}

class EnteredTextWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::InputMethod:
            case QEvent::Drop:
            case QEvent::MouseButtonRelease:
                break;
            case QEvent::Show:
                if (auto* menu = qobject_cast<QMenu*>(watched)) CheckPasteOfMenu(menu);
                return false;
            default:
                return false;
        }
        const TextField field = EditableFieldOf(watched);
        if (!field.control) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                return FilterKey(watched, field, static_cast<QKeyEvent*>(event));
            case QEvent::InputMethod:
                return FilterInputMethod(watched, field, static_cast<QInputMethodEvent*>(event));
            case QEvent::Drop:
                return FilterDrop(watched, field, static_cast<QDropEvent*>(event));
            default: {
                // The middle button pastes the selection where the window system keeps one.
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::MiddleButton ||
                    !QGuiApplication::clipboard()->supportsSelection())
                    return false;
                return !PasteMayRun(field, QClipboard::Selection);
            }
        }
    }
};

}  // namespace

void WatchEnteredText() {
    static QObject* watch = nullptr;
    if (watch || !qApp) return;
    watch = new EnteredTextWatch(qApp);
    qApp->installEventFilter(watch);
}

void MarkNumberField(QWidget* field) {
    field->setProperty(kNumberField, true);
}

}  // namespace ui
