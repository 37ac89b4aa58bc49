#include "ui/dialogs/CMaskedEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>

#include "ui/dialogs/CCalculatorDlg.h"

namespace {

// For a "NUMBER" filter, a number as lists, reports and forms show it ("50,000.00", "  1,234")
// as it is typed ("50000.00", "1234"): a field given or pasted the shown form keeps the number
// instead of falling back to its last valid text, which would lose it at the next save. Only ","
// between groups of three integer digits counts; any other text comes back as it is.
QString WithoutGrouping(const QString& filter, const QString& text) {
    if (!filter.startsWith(QLatin1String("NUMBER"))) return text;
    static const QRegularExpression grouped(
        QStringLiteral("^ *-?[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]*)? *$"));
    if (!grouped.match(text).hasMatch()) return text;
    return QString(text).remove(QLatin1Char(',')).trimmed();
}

}  // namespace

CMaskedEdit::CMaskedEdit(QWidget* parent) : QLineEdit(parent) {
    // A user's change reports itself before the change that every change reports.
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
    connect(this, &QLineEdit::textChanged, this, &CMaskedEdit::CheckChange);
    connect(this, &QLineEdit::inputRejected, this, &CMaskedEdit::OnInputRejected);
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
    // Ctrl with a key types nothing (a paste, a copy); what it does is checked as a change.
    if ((event->modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier)
        return QLineEdit::keyPressEvent(event);
    int start = 0;
    int length = 0;
    ReplacedRange(start, length);
    const QString typed = m_guard.TypedForm(event->text());
    if (!typed.isEmpty() && !m_guard.AcceptsCharacters(typed)) {
        event->accept();
        return;
    }
    if (!typed.isEmpty() && !m_guard.AllowsTyping(text(), start, length, typed)) {
        m_guard.Refuse(this);
        event->accept();
        return;
    }
    if (typed != event->text()) {
        insert(typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CMaskedEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = m_guard.TypedForm(event->commitString());
    int start = 0;
    int length = 0;
    ReplacedRange(start, length, event->replacementStart(), event->replacementLength());
    const bool characters = commit.isEmpty() || m_guard.AcceptsCharacters(commit);
    if (!characters ||
        (!commit.isEmpty() && !m_guard.AllowsTyping(text(), start, length, commit))) {
        if (characters) m_guard.Refuse(this);
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
        event->accept();
        return;
    }
    if (commit != event->commitString()) {
        QInputMethodEvent asTyped(event->preeditString(), event->attributes());
        asTyped.setCommitString(commit, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&asTyped);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void CMaskedEdit::OnInputRejected() {
    if (!m_guard.IsNumberField()) return;
    m_guard.Refuse(this);
    // The field tells of the cut while it inserts: the text already holds what went in, and the
    // change that brings it follows within the same insertion. A cut that let nothing in brings
    // no change, and leaves nothing for a later change (the next key typed ahead) to be taken
    // for.
    if (text() != m_guard.LastValidText()) m_cutText = text();
}

void CMaskedEdit::CheckChange(const QString& changed) {
    const bool edited = std::exchange(m_edited, false);
    const std::optional<QString> cutText = std::exchange(m_cutText, std::nullopt);
    const bool cut = cutText && *cutText == changed;
    if (m_reverting || (!cut && m_guard.AcceptChange(changed))) return;
    m_reverting = true;
    const QString plain = WithoutGrouping(m_guard.Filter(), m_guard.TypedForm(changed));
    if (!cut && plain != changed && m_guard.AcceptChange(plain)) {
        setText(plain);
    } else {
        // A pasted character the backup cannot hold is named; any other refusal of the user's
        // change sounds (a number field's).
        if (m_guard.AcceptsCharacters(changed) && edited && !cut) m_guard.Refuse(this);
        const int position = cursorPosition();
        setText(m_guard.LastValidText());
        setCursorPosition(qMin(position, int(text().size())));
    }
    m_reverting = false;
}

void CMaskedEdit::OpenCalculator() {
    const bool maySend = !isReadOnly() && isEnabled() && isVisible();
    QString result;
    if (CCalculatorDlg::RunForField(text(), maySend, result)) setText(result);
}
