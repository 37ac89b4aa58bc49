#pragma once
// Which controls hold numbers, and what each of them takes. A control is a number field by what
// it takes: a masked edit whose filter admits numbers (core/text/EnteredText.h), a spin box, an
// edit or editable combo box whose validator admits integers or decimals (Qt's font, print and
// preview dialogs have such boxes), and a plain edit its dialog marks. Text entered into a number
// field takes the ASCII forms of the full-width digits, points and minus, and is then checked as
// the whole text it would make: what the field cannot take stays out with the beep and a note of
// what the field takes, so that no refused "." or "-" leaves another number behind unnoticed
// (ui/input/EnteredTextFilter.h). A number field refuses a letter at the key with that note, not
// only on OK: every plain edit that holds a number is marked with the filter of what it takes.
//
//   ui::MarkNumberField(heightEdit, "NUMBER 0", 3, 1);   // 0 and up, one decimal
//   ui::MarkNumberField(yearEdit, "STRING DIGIT", 4);    // takes digits only, at most 4
//   ui::MarkPaperField(paperBox);                        // "2100 x 2970 A4纸", read on OK

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// An editable paper box, whose text begins with the paper's size and goes on with its name
// ("2100 x 2970 A4纸"): it takes any text, the full-width digits as ASCII, and its dialog says on
// OK when it cannot read the size.
void MarkPaperField(QWidget* field);

// A plain edit or editable combo box that takes only what the filter (the masked edit's filter
// language, with its two limits) admits as its whole text.
void MarkNumberField(QWidget* field, const QString& filter, int firstLimit = -1,
                     int secondLimit = -1);

bool IsNumberField(const QWidget* control);

// The line edit that holds the control's text: the edit itself, an editable combo box's, a spin
// box's; null for any other control.
QLineEdit* LineOfField(const QWidget* control);

// Whether the number field takes the candidate as its whole text: what its marked filter, its
// validator (a spin box's range and decimals) and its maximum length allow. A masked edit checks
// what it takes by itself (ui/dialogs/CMaskedEdit.h).
bool NumberFieldTakes(const QWidget* control, const QString& candidate);

// What the number field takes, as the note of its refusal says it (core/text/TypedInputNote.h):
// its marked filter's, its spin box's or validator's range, its maximum length.
QString NumberFieldNote(const QWidget* control);

}  // namespace ui
