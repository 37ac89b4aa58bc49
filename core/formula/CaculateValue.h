#pragma once
// The value rules of the formula evaluator. A value is a text with a type code (4 number, 5 text).
// The language defines every number by its text: a computed number is written as its canonical
// text (six decimals at most) and an operator reads a number back from the text as "%lf" would.
//
// Value keeps that definition without the cost of it: a computed number is carried as the double
// its canonical text reads back as, and its text is written only when a text is needed (a text
// join, a text function, the final result). A literal is carried as a view of the formula and read
// only when an operator needs it. Whatever the form, Text() is the text the language defines and
// Number() is what "%lf" reads from that text.

#include <QString>
#include <QStringView>
#include <cstdint>

namespace caculate {

inline constexpr int kNumber = 4;
inline constexpr int kText = 5;

// The number at the start of the text as "%lf" reads it: leading white space skipped, 0 when the
// text does not begin like a number. Independent of the user's locale.
double ReadNumber(QStringView text);

// The integer at the start of the text as "%d" reads it, clamped to the int range; 0 when none.
int ReadInt(QStringView text);

// The number rounded to maxDecimals, trailing zeros dropped down to minDecimals, without grouping,
// the empty text for a value that rounds to zero. Values that are not finite are written as
// "%lf" writes them ("inf", "-inf", "nan"), so that an overflow never reads as a zero.
QString NumberText(double value, int minDecimals, int maxDecimals);

// The canonical number text: NumberText with at most six decimals.
QString CanonicalNumberText(double value);

// The number as "%lf" writes it: always six decimals.
QString SixDecimalText(double value);

// Orders two texts as their GBK bytes compare, unsigned, a prefix before the longer text: ASCII
// before Chinese, Chinese by code.
int CompareGbkText(QStringView a, QStringView b);

// TRUE when the text holds nothing but spaces, line feeds, tabs and carriage returns.
bool IsBlank(QStringView text);

// TRUE when every character is an ASCII letter, a digit or "_".
bool IsIdentifier(QStringView text);

// TRUE for digits with at most one "." (the number test of a literal, which starts with a digit
// or a ".").
bool IsNumberLiteral(QStringView text);

class Value {
public:
    Value() = default;
    Value(QString text, int type) { SetText(std::move(text), type); }

    int Type() const { return type_; }
    bool IsText() const { return type_ == kText; }

    // The result of an operation on numbers: the canonical number of `raw`.
    void SetNumber(double raw);
    // A number whose text is given (a function's result written its own way) with the value the
    // text reads as.
    void SetNumber(double number, QString text);
    // A text and a type as a hook or a function gives them; a number is read from the text when an
    // operator needs it.
    void SetText(QString text, int type);
    // Characters of the formula, which must outlive the value (or Detach it).
    void SetLiteral(QStringView text, int type);
    // Makes a literal's text the value's own.
    void Detach();

    // What "%lf" reads from the text (also for a text value).
    double Number() const;
    // The text of the value.
    QStringView Text() const;
    QString ToString() const;
    // A number's text made canonical (the literal "1.50" becomes "1.5"), a text as it is: how a
    // number joins a text. The view is into the value or into `storage`.
    QStringView CanonicalText(QString& storage) const;
    QString CanonicalText() const;
    // CanonicalText, taking the value's own text where it can so that a join grows it in place;
    // the value is to be set anew afterwards.
    QString TakeCanonicalText();

private:
    int type_ = kNumber;
    // number_ is valid when hasNumber_, text_ (or literal_) when hasText_; at least one is.
    mutable bool hasNumber_ = true;
    mutable bool hasText_ = true;
    // The text is the canonical text of number_ (so it is what a join needs).
    bool canonical_ = true;
    bool literal_ = false;
    mutable double number_ = 0;
    mutable QString text_;
    QStringView literalText_;
};

}  // namespace caculate
