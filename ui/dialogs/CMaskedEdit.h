#pragma once
// CMaskedEdit: the edit field of nearly every dialog (codes, names, amounts, dates, paths). It
// carries a filter text of the typed-input check ("MDBSTRING", "STRING DIGIT", "NUMBER 1 13",
// "CLASSNOSTRING", "STRING NOT ...", ...) with its two limits and refuses any keystroke, input
// method text, paste or program change that would make its text break the filter: a refused
// keystroke is dropped, a refused change sets the field back to its last valid text. What the
// user entered and the field refused is shown by a note at the field of what it takes. A number
// field takes the full-width forms of input methods as ASCII, checks what is entered as a whole
// (an input method's "12.5" into a field of digits stays out, never "125") and refuses it with
// the beep besides; a number cut short by the field's maximum length counts as refused. A field
// of codes takes the full-width forms of the characters it admits. F12 opens the calculator on
// the field's number and writes the result back when the field may be written.
//
//   auto* name = ui::WithId(new CMaskedEdit(this), 1001);
//   name->SetFilter("MDBSTRING", 40, -1);   // at most 40 GBK bytes, no ' | [ ]

#include <QLineEdit>
#include <optional>

#include "ui/dialogs/MaskedInputGuard.h"

class CMaskedEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CMaskedEdit(QWidget* parent = nullptr);

    void SetFilter(const QString& filter, int firstLimit = -1, int secondLimit = -1);
    const QString& GetFilter() const { return m_guard.Filter(); }
    // The last text of the field that passed the filter.
    const QString& GetLastValidText() const { return m_guard.LastValidText(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void CheckChange(const QString& text);
    // The field's own cut at its maximum length, which in a number field leaves another number.
    void OnInputRejected();
    void OpenCalculator();
    // The part of the text that typed or committed text replaces.
    void ReplacedRange(int& start, int& length, int inputMethodOffset = 0,
                       int inputMethodLength = 0) const;

    ui::MaskedInputGuard m_guard;
    bool m_reverting = false;
    bool m_edited = false;  // the change under check is the user's
    // The text a cut at the maximum length left, until the change that brings it is checked.
    std::optional<QString> m_cutText;
};
