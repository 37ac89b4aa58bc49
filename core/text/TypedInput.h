#pragma once
// The one check of typed text against a type filter ("NUMBER 1 13", "TIMESTRING",
// "CLASSNOSTRING", "STRING NOT |[]'", "MDBSTRING", ...), used by the masked edit, the catalogue
// field rules and the grid views. Lengths and positions are counted in GBK bytes. A number never
// has more than 13 integer digits (core/text/AmountDigits.h), whatever its field allows.

#include <QChar>
#include <QString>

// A filter text as the check reads it: its type word ("NUMBER", "TIMESTRING", "CLASSNOSTRING",
// "STRING"; empty for a filter that checks nothing) and the words after it. Leading blanks are
// skipped, and "MDBSTRING" reads as "STRING NOT |[]'".
struct TypedInputFilter {
    QString type;
    QString rest;
};
TypedInputFilter ReadTypedInputFilter(const QString& spec);

// The words after "NUMBER": the lower bound is the first word, the upper bound everything after
// it without blanks; "- +" bounds nothing.
struct NumberRangeWords {
    QString lower;
    QString upper;
};
NumberRangeWords ReadNumberRange(const QString& rest);

// The words after "STRING": the character class, then the characters refused.
struct StringClassWords {
    QString charClass;
    QString refused;
};
StringClassWords ReadStringClass(const QString& rest);

// TRUE when inserting `inserted` into `current` at the byte `position` gives an acceptable text for
// the filter text and its two limits. Callers that check a whole text pass it as `inserted` with
// an empty `current` and position 0.
bool ValidateTypedInput(const QString& inserted, const QString& current, int position,
                        const QString& spec, int firstLimit, int secondLimit);

// 1 when every character of the text belongs to the class (also for the empty text), 0 when some
// do, -1 when none does.
int MatchCharClass(const QString& charClass, const QString& text);

// Class by the start of the class text: "NOT" (every character), "UPPERCHAR", "LOWERCHAR",
// "SPACE", "DIGIT", "ASCII", "CHAR_DIGIT", "CHAR"; any other class text lists its characters.
// A double-byte character is no letter, digit or ASCII character.
bool IsCharOfClass(const QString& charClass, QChar ch);

// TRUE for a hierarchical code such as "1-2-3" or "01-12": digits and the separator only, not
// beginning or ending with the separator, no two separators together, no segment after a
// separator beginning with "0", and at most `maxSeparators` separators when that is 0 or more.
// The empty text is TRUE.
bool CheckClassNumberText(const QString& text, int maxSeparators, QChar separator);
