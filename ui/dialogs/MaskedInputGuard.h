#pragma once
// The guard of a masked edit: its filter text with the two limits of the typed-input check, and
// the last text of the field that passed them. The edits ask it before a keystroke or an input
// method's text goes in, and after every change of the field (paste, drop, undo, a text set by
// the program), so that the field never keeps a text that breaks the filter. Lengths count GBK
// bytes; a filtered field takes no character that GBK cannot hold. A refusal shows a note at the
// field of what it takes (ui/input/RefusalNote.h); a number field (a number filter,
// core/text/EnteredText.h) beeps besides, so that a refused "." or "-" never leaves another
// number behind unnoticed. A field of some ASCII characters (digits, codes) takes their
// full-width forms as those characters.

#include <QString>

class QWidget;

namespace ui {

class MaskedInputGuard {
public:
    // "MDBSTRING" is kept as "STRING NOT |[]'" (the bar, both brackets and the single quote
    // refused). An empty filter lets everything through.
    void SetFilter(const QString& filter, int firstLimit, int secondLimit);
    const QString& Filter() const { return m_filter; }
    int FirstLimit() const { return m_firstLimit; }
    int SecondLimit() const { return m_secondLimit; }

    // Whether the filter is one of numbers.
    bool IsNumberField() const;

    // What a typed, committed or pasted text becomes in the field: a number field takes the
    // full-width forms of input methods as ASCII ("１２。５" is "12.5"), a field of codes the
    // full-width forms of what it admits ("１００１；" is "1001;").
    QString TypedForm(const QString& typed) const;

    // Tells the user at the field that what they entered stays out: the note of what the field
    // takes, and the beep for a number field.
    void Refuse(QWidget* field) const;

    // False after telling the user, when the field is filtered and the text holds a character
    // the year file cannot back up; the character is named.
    bool AcceptsCharacters(const QString& typed) const;

    // Whether a typed text may replace the selection [start, start + length) of the field's
    // text. Control characters (Backspace, the Ctrl combinations) always may.
    bool AllowsTyping(const QString& current, int start, int length, const QString& typed) const;

    // After a change: true when the text passes (it becomes the last valid text); false when the
    // field must be set back to LastValidText().
    bool AcceptChange(const QString& text);
    const QString& LastValidText() const { return m_lastValid; }

    // The whole-text check against the filter.
    bool Accepts(const QString& text) const;

private:
    QString m_filter;
    int m_firstLimit = -1;
    int m_secondLimit = -1;
    QString m_lastValid;
};

}  // namespace ui
