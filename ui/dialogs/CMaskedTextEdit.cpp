/*
 * Keeps the text of a multi-line field within its filter in two stages. Key presses and input
 * method commits are tested before they go in, against the text they would produce. Whatever
 * reaches the document by another way, such as a paste, an undo or a program's setPlainText, is
 * tested afterwards by CheckChange, which puts the last valid text back if the filter refuses it.
 * Both stages share m_guard, and m_reverting keeps CheckChange from reacting to its own
 * corrections.
 */
#include "ui/dialogs/CMaskedTextEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/dialogs/CCalculatorDlg.h"

CMaskedTextEdit::CMaskedTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &CMaskedTextEdit::CheckChange);
}

void CMaskedTextEdit::SetFilter(const QString& filter, int firstLimit, int secondLimit) {
    m_guard.SetFilter(filter, firstLimit, secondLimit);
}

bool CMaskedTextEdit::AllowsInput(const QString& typed, int inputMethodOffset,
                                  int inputMethodLength) const {
    if (document()->blockCount() > 1) return true;  // only single lines are checked per key
    const QTextCursor cursor = textCursor();
    int start = cursor.selectionStart();
    int length = cursor.selectionEnd() - start;
    // A selection is replaced as a whole and the input method's range is ignored. Otherwise the
    // range counts from the cursor: at position 5 with offset -2 and length 2, characters 3 and 4
    // are replaced.
    if (length == 0) {
        start += inputMethodOffset;
        length = inputMethodLength;
    }
    return m_guard.AllowsTyping(toPlainText(), start, length, typed);
}

void CMaskedTextEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        OpenCalculator();
        return;
    }
    // Ctrl with a key types nothing (a paste, a copy); what it does is checked as a change.
    if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier)
        return QPlainTextEdit::keyPressEvent(event);
    const QString typed = m_guard.TypedForm(event->text());
    // Refuse is called only when the characters are acceptable but the resulting text is not; here
    // the key is just dropped.
    if (!typed.isEmpty() && !m_guard.AcceptsCharacters(typed)) {
        event->accept();
        return;
    }
    if (!typed.isEmpty() && !AllowsInput(typed)) {
        m_guard.Refuse(this);
        event->accept();
        return;
    }
    // The base class would insert the event's own text, so the converted form is inserted here,
    // replacing any selection.
    if (typed != event->text()) {
        insertPlainText(typed);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CMaskedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = m_guard.TypedForm(event->commitString());
    // An event that only updates the composition has no commit text and passes both tests.
    const bool characters = commit.isEmpty() || m_guard.AcceptsCharacters(commit);
    if (!characters || (!commit.isEmpty() && !AllowsInput(commit, event->replacementStart(),
                                                          event->replacementLength()))) {
        if (characters) m_guard.Refuse(this);
        // The composition text is still handed on, so the field keeps showing what the input
        // method is doing; only the commit is left out.
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
    if (commit != event->commitString()) {
        QInputMethodEvent asTyped(event->preeditString(), event->attributes());
        // The replacement range must go along, or the text to be replaced would remain beside the
        // new text.
        asTyped.setCommitString(commit, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&asTyped);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void CMaskedTextEdit::insertFromMimeData(const QMimeData* source) {
    // textChanged is emitted during the base call, so CheckChange sees the flag and calls Refuse
    // for a user's paste but not for a program's change.
    m_inserting = true;
    QPlainTextEdit::insertFromMimeData(source);
    m_inserting = false;
}

void CMaskedTextEdit::CheckChange() {
    // The setPlainText calls below emit textChanged again and would re-enter this method.
    if (m_reverting) return;
    const QString changed = toPlainText();
    if (m_guard.AcceptChange(changed)) return;
    m_reverting = true;
    const QString typed = m_guard.TypedForm(changed);
    if (typed != changed && m_guard.AcceptChange(typed)) {
        setPlainText(typed);
        m_reverting = false;
        return;
    }
    // A pasted character the backup cannot hold is named; a number field's refused paste sounds.
    if (m_guard.AcceptsCharacters(changed) && m_inserting) m_guard.Refuse(this);
    // setPlainText moves the cursor to the start, so its place is saved first and limited to the
    // shorter text: position 12 becomes 7 when 7 characters are restored.
    const int position = textCursor().position();
    setPlainText(m_guard.LastValidText());
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(position, int(toPlainText().size())));
    setTextCursor(cursor);
    m_reverting = false;
}

void CMaskedTextEdit::OpenCalculator() {
    const bool maySend = !isReadOnly() && isEnabled() && isVisible();
    QString result;
    // The result passes through CheckChange like any other change, so one that breaks the filter
    // is set back.
    if (CCalculatorDlg::RunForField(toPlainText(), maySend, result)) setPlainText(result);
}
