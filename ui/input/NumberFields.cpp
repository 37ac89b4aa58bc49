/*
 * Decides whether a widget is a number field, whether it can hold a given text, and what note
 * describes its limits. The rules come from marks kept as dynamic properties on the widget, or
 * else from its own type, filter or validator. The Mark functions write those properties and the
 * other functions read them back on each call, so a later mark takes effect at once. LineOfField
 * gives them the line edit that carries the validator and the length limit.
 */
#include "ui/input/NumberFields.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QValidator>

#include "core/text/EnteredText.h"
#include "core/text/TypedInput.h"
#include "core/text/TypedInputNote.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CMaskedTextEdit.h"

namespace ui {
namespace {

constexpr char kNumberField[] = "kavoNumberField";
constexpr char kFirstLimit[] = "kavoNumberFirstLimit";
constexpr char kSecondLimit[] = "kavoNumberSecondLimit";
// What a line edit holds unless told otherwise.
constexpr int kNoLengthLimit = 32767;

bool IsNumberValidator(const QValidator* validator) {
    return qobject_cast<const QIntValidator*>(validator) ||
           qobject_cast<const QDoubleValidator*>(validator);
}

}  // namespace

void MarkPaperField(QWidget* field) {
    // An empty string is still a valid property value, so IsNumberField answers true, while
    // NumberFieldTakes and NumberFieldNote see an empty filter and go by the validator, range and
    // length alone.
    field->setProperty(kNumberField, QString());
}

void MarkNumberField(QWidget* field, const QString& filter, int firstLimit, int secondLimit) {
    field->setProperty(kNumberField, filter);
    field->setProperty(kFirstLimit, firstLimit);
    field->setProperty(kSecondLimit, secondLimit);
}

QLineEdit* LineOfField(const QWidget* control) {
    if (auto* line = qobject_cast<const QLineEdit*>(control)) return const_cast<QLineEdit*>(line);
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    // A spin box keeps its edit to itself; it is its one line edit.
    if (qobject_cast<const QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool IsNumberField(const QWidget* control) {
    if (!control) return false;
    // A masked edit answers by its own filter alone; a mark or validator on it is not looked at
    // here.
    if (auto* masked = qobject_cast<const CMaskedEdit*>(control))
        return IsNumberFilter(masked->GetFilter());
    if (auto* masked = qobject_cast<const CMaskedTextEdit*>(control))
        return IsNumberFilter(masked->GetFilter());
    if (control->property(kNumberField).isValid()) return true;
    // The two numeric spin boxes are named because a date or time edit is a QAbstractSpinBox too,
    // and must not count as a number field by its type.
    if (qobject_cast<const QSpinBox*>(control) || qobject_cast<const QDoubleSpinBox*>(control))
        return true;
    const QLineEdit* line = LineOfField(control);
    return line && IsNumberValidator(line->validator());
}

// The candidate is the whole text the field would hold after the entry, not just the characters
// typed. Length, validator and filter must each let it pass; a check the field lacks is skipped.
bool NumberFieldTakes(const QWidget* control, const QString& candidate) {
    const QLineEdit* line = LineOfField(control);
    if (line && candidate.size() > line->maxLength()) return false;
    if (line && line->validator()) {
        QString text = candidate;
        int position = int(text.size());
        // Intermediate passes, or typing could not get started: with a range of 10 to 99, "5" is
        // not yet acceptable but may become "57". The validator may alter its arguments, so it
        // works on a copy and the filter below still sees the candidate itself.
        if (line->validator()->validate(text, position) == QValidator::Invalid) return false;
    }
    const QString filter = control->property(kNumberField).toString();
    if (filter.isEmpty()) return true;
    return ValidateTypedInput(candidate, QString(), 0, filter,
                              control->property(kFirstLimit).toInt(),
                              control->property(kSecondLimit).toInt());
}

QString NumberFieldNote(const QWidget* control) {
    QStringList parts;
    const QString filter = control->property(kNumberField).toString();
    const QLineEdit* line = LineOfField(control);
    // At most one branch adds a note, and a filter set by MarkNumberField comes before the range
    // of a spin box or validator.
    if (!filter.isEmpty()) {
        parts << TypedInputNote(filter, control->property(kFirstLimit).toInt(),
                                control->property(kSecondLimit).toInt());
    } else if (auto* spin = qobject_cast<const QSpinBox*>(control)) {
        parts << NumberRangeNote(spin->minimum(), spin->maximum(), 0);
    } else if (auto* decimalSpin = qobject_cast<const QDoubleSpinBox*>(control)) {
        parts << NumberRangeNote(decimalSpin->minimum(), decimalSpin->maximum(),
                                 decimalSpin->decimals());
    } else if (auto* whole =
                   qobject_cast<const QIntValidator*>(line ? line->validator() : nullptr)) {
        parts << NumberRangeNote(whole->bottom(), whole->top(), 0);
    } else if (auto* decimal =
                   qobject_cast<const QDoubleValidator*>(line ? line->validator() : nullptr)) {
        parts << NumberRangeNote(decimal->bottom(), decimal->top(), decimal->decimals());
    }
    // A plain edit's own limit; a spin box's edit has none to speak of.
    if (line && line->maxLength() < kNoLengthLimit &&
        !qobject_cast<const QAbstractSpinBox*>(control))
        parts << QStringLiteral("最多 %1 个字符").arg(line->maxLength());
    // An empty note would leave a stray separator in the joined text. With no parts left the
    // result is empty.
    parts.removeAll(QString());
    return parts.join(QStringLiteral("，"));
}

}  // namespace ui
