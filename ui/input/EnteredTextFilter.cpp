#include "ui/input/EnteredTextFilter.h"

#include <QAbstractSpinBox>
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
#include "platform/app/Beep.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/input/EnteredTextCheck.h"
#include "ui/input/NumberFields.h"
#include "ui/input/RefusalNote.h"

namespace ui {
namespace {

// Set on a context menu's paste action once it pastes through the check.
constexpr char kCheckedPaste[] = "kavoCheckedPaste";

// Backspace, Enter, the Ctrl combinations: no text that goes in.
bool IsControlText(const QString& text) {
    for (QChar ch : text)
        if (ch.unicode() < 32 || ch.unicode() == 127) return true;
    return false;
}

// An editable text control as the events reach it: an editable combo box and a spin box receive
// the keys of the line edit inside them, a multi-line edit's viewport the mouse and the drops.
struct TextField {
    QWidget* control = nullptr;  // the control the program made, which carries the marks
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;
    bool number = false;  // a number field whose entries the watch checks

    // Puts the text in where the user's paste or typing would have.
    void Insert(const QString& text) const {
        if (line)
            line->insert(text);
        else
            plain->insertPlainText(text);
    }

    // Whether a number field takes the entered text in place of its selection, or at `at` (the
    // cursor when -1) after `replaced` characters there are taken out.
    bool Takes(const QString& entered, int at = -1, int replaced = 0) const {
        if (!number || !line) return true;
        const QString text = line->text();
        int start = at;
        if (at < 0 && line->hasSelectedText()) {
            start = line->selectionStart();
            replaced = int(line->selectedText().size());
        } else if (at < 0) {
            start = line->cursorPosition();
        }
        start = qBound(0, start, int(text.size()));
        replaced = qBound(0, replaced, int(text.size()) - start);
        return NumberFieldTakes(control, text.left(start) + entered + text.mid(start + replaced));
    }
};

// The scroll area whose viewport the widget is, or the widget.
QWidget* OwnerOfViewport(QWidget* widget) {
    auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget ? area : widget;
}

// The control whose line edit this is: an editable combo box, a spin box, or the edit itself.
QWidget* ControlOfLine(QLineEdit* line) {
    QWidget* parent = line->parentWidget();
    if (auto* combo = qobject_cast<QComboBox*>(parent); combo && combo->lineEdit() == line)
        return combo;
    if (qobject_cast<QAbstractSpinBox*>(parent) && LineOfField(parent) == line) return parent;
    return line;
}

TextField EditableFieldOf(QObject* watched) {
    if (!watched->isWidgetType()) return {};
    QWidget* widget = OwnerOfViewport(static_cast<QWidget*>(watched));
    TextField field;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        field.line = line;
        field.control = ControlOfLine(line);
    } else if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) {
        field.line = LineOfField(widget);
        if (!field.line) return {};
        field.control = widget;
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        field.plain = plain;
        field.control = plain;
    } else {
        return {};
    }
    const bool readOnly = field.line ? field.line->isReadOnly() : field.plain->isReadOnly();
    if (readOnly || qobject_cast<QFileDialog*>(field.control->window())) return {};
    // A masked edit checks its number by its own filter.
    field.number = IsNumberField(field.control) && !qobject_cast<CMaskedEdit*>(field.control);
    return field;
}

// What a typed, committed or pasted text becomes in the field.
QString EnteredForm(const TextField& field, const QString& text) {
    return field.number ? WithAsciiNumberForms(text) : text;
}

// The check of a text entered into the field: false, after the refusal was shown or sounded,
// when it stays out.
bool MayEnter(const TextField& field, const QString& entered, int at = -1, int replaced = 0) {
    if (!AcceptEnteredText(entered)) return false;
    if (IsControlText(entered) || field.Takes(entered, at, replaced)) return true;
    platform::app::Beep();
    ShowRefusalNote(field.control, NumberFieldNote(field.control));
    return false;
}

// A number box completes nothing: the toolkit's completion of an editable combo box would turn a
// typed "3" into the "36" of its list, and a typed number must stay the number typed.
void StopCompletion(const TextField& field) {
    auto* combo = qobject_cast<QComboBox*>(field.control);
    if (field.number && combo && combo->completer()) combo->setCompleter(nullptr);
}

// A paste from the clipboard (or, on X11, the selection) through the check; true when the
// field's own paste may run as it is.
bool PasteMayRun(const TextField& field, QClipboard::Mode mode) {
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QString entered = EnteredForm(field, text);
    if (!MayEnter(field, entered)) return false;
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
    // Ctrl with a letter types nothing; whatever else it would type is checked.
    const Qt::KeyboardModifiers ctrl = key->modifiers() & ~Qt::ShiftModifier;
    if (ctrl == Qt::ControlModifier) return !AcceptEnteredText(entered);
    if (!MayEnter(field, entered)) return true;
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
    const int at = field.line && !field.line->hasSelectedText()
                       ? field.line->cursorPosition() + input->replacementStart()
                       : -1;
    const bool accepted = MayEnter(field, entered, at, at < 0 ? 0 : input->replacementLength());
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
    const QPoint at = drop->position().toPoint();
    const int position = field.line ? field.line->cursorPositionAt(at) : -1;
    if (!MayEnter(field, entered, position)) {
        drop->ignore();
        return true;
    }
    if (entered == text) return false;
    // The ASCII form goes in where the text was dropped.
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
        StopCompletion(field);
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

}  // namespace ui
