#include "ui/dialogs/CMaskedEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "ui/dialogs/CCalculatorDlg.h"

CMaskedEdit::CMaskedEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &CMaskedEdit::CheckChange);
}

void CMaskedEdit::SetFilter(const QString& filter, int firstLimit, int secondLimit) {
    m_guard.SetFilter(filter, firstLimit, secondLimit);
}

void CMaskedEdit::ReplacedRange(int& start, int& length, int inputMethodOffset,
                                int inputMethodLength) const {
    if (hasSelectedText()) {
        start = selectionStart();
        length = int(selectedText().size());
    } else {
        start = cursorPosition() + inputMethodOffset;
        length = inputMethodLength;
    }
}

void CMaskedEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        OpenCalculator();
        return;
    }
    int start = 0;
    int length = 0;
    ReplacedRange(start, length);
    if (!event->text().isEmpty() && !m_guard.AllowsTyping(text(), start, length, event->text())) {
        event->accept();  // dropped without a sound
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CMaskedEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    int start = 0;
    int length = 0;
    ReplacedRange(start, length, event->replacementStart(), event->replacementLength());
    if (!commit.isEmpty() && !m_guard.AllowsTyping(text(), start, length, commit)) {
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void CMaskedEdit::CheckChange(const QString& changed) {
    if (m_reverting || m_guard.AcceptChange(changed)) return;
    m_reverting = true;
    const int position = cursorPosition();
    setText(m_guard.LastValidText());
    setCursorPosition(qMin(position, int(text().size())));
    m_reverting = false;
}

void CMaskedEdit::OpenCalculator() {
    const bool maySend = !isReadOnly() && isEnabled() && isVisible();
    QString result;
    if (CCalculatorDlg::RunForField(text(), maySend, result)) setText(result);
}
