/*
 * Checks text for a filtered field in two stages. AllowsTyping builds the text a keystroke would
 * produce and tests it beforehand; AcceptChange tests the text after a change and remembers the
 * last one that passed. Both rely on Accepts, which lets everything through while the filter is
 * empty.
 */
#include "ui/dialogs/MaskedInputGuard.h"

#include "core/text/EnteredText.h"
#include "core/text/TypedInput.h"
#include "core/text/TypedInputNote.h"
#include "platform/app/Beep.h"
#include "platform/io/Gbk.h"
#include "ui/input/EnteredTextCheck.h"
#include "ui/input/RefusalNote.h"

namespace ui {

void MaskedInputGuard::SetFilter(const QString& filter, int firstLimit, int secondLimit) {
    m_filter = filter == QLatin1String("MDBSTRING") ? QStringLiteral("STRING NOT |[]'") : filter;
    m_firstLimit = firstLimit;
    m_secondLimit = secondLimit;
}

bool MaskedInputGuard::Accepts(const QString& text) const {
    if (m_filter.isEmpty()) return true;
    if (!platform::io::IsGbkText(text)) return false;
    return ValidateTypedInput(text, QString(), 0, m_filter, m_firstLimit, m_secondLimit);
}

bool MaskedInputGuard::IsNumberField() const {
    return IsNumberFilter(m_filter);
}

QString MaskedInputGuard::TypedForm(const QString& typed) const {
    return WithAsciiFormsFor(m_filter, typed);
}

void MaskedInputGuard::Refuse(QWidget* field) const {
    if (IsNumberField()) platform::app::Beep();
    ShowRefusalNote(field, TypedInputNote(m_filter, m_firstLimit, m_secondLimit));
}

bool MaskedInputGuard::AcceptsCharacters(const QString& typed) const {
    return m_filter.isEmpty() || AcceptEnteredText(typed);
}

bool MaskedInputGuard::AllowsTyping(const QString& current, int start, int length,
                                    const QString& typed) const {
    // One control character lets the whole typed text through here, so AcceptChange has to judge
    // the result.
    for (QChar ch : typed) {
        if (ch.unicode() < 32 || ch.unicode() == 127) return true;
    }
    if (m_filter.isEmpty()) return true;
    // Clamping keeps the selection inside the text. For "12345" with start 1, length 2 and typed
    // "9", the text tested is "1945".
    start = qBound(0, start, int(current.size()));
    length = qBound(0, length, int(current.size()) - start);
    return Accepts(current.left(start) + typed + current.mid(start + length));
}

bool MaskedInputGuard::AcceptChange(const QString& text) {
    // Empty text passes whatever the filter says, so a field can always be cleared.
    if (text.isEmpty() || Accepts(text)) {
        m_lastValid = text;
        return true;
    }
    // SetFilter leaves the last valid text alone, so that text still passes under a newer filter,
    // and setting the field back to it is not refused again.
    return text == m_lastValid;
}

}  // namespace ui
