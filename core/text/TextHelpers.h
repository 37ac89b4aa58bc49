#pragma once
// Small text operations shared by every module: replacing, trimming, character sets, delimited
// fields, hierarchical codes, trailing numbers and spreadsheet column letters.

#include <QChar>
#include <QString>

// Every occurrence of `search` replaced by `replacement`, scanning from the left and never
// rescanning a replacement ("aaa" with "aa" -> "b" gives "ba"). An empty search changes nothing.
QString ReplaceAll(const QString& text, const QString& search, const QString& replacement);

// TRUE when the text is blank (nothing but white space). Mode 1 removes leading white space,
// mode 2 trailing white space, mode 3 every space " "; any other mode leaves the text.
bool TrimText(QString& text, int mode);

// The text without the characters of the set at both ends.
QString TrimCharSet(const QString& text, const QString& set);
// The text without any character of the set.
QString RemoveCharSet(const QString& text, const QString& set);
// TRUE when every character of the text occurs in the set (TRUE for the empty text).
bool IsTextOfCharSet(const QString& text, const QString& set);

// The number of separators outside quotes plus 1 (1 for the empty text). Each quote character
// toggles the inside-quotes state; a null quote character quotes nothing.
int CountDelimitedFields(const QString& text, QChar separator, QChar quote);

// The text left of the last separator; empty when there is none ("101-01-02" gives "101-01").
QString GetParentCode(const QString& code, QChar separator);

// Adds 1 (or subtracts 1) to the number at the end of the text, keeping its width ("A09" <->
// "A10"). FALSE, with the text unchanged, when the text does not end with a digit or the carry or
// borrow would run past the number's first digit ("A99" up, "A00" down).
bool StepTrailingNumber(QString& text, bool up);

// Spreadsheet column letters to a zero-based index, bijective base 26 ("A" 0, "Z" 25, "AA" 26,
// "ZZ" 701). A character counts (its code - 'A') modulo 26, and 0 below 'A': lower case is not
// folded ("a" counts as "G").
int ColumnLettersToIndex(const QString& letters);

// The inverse of ColumnLettersToIndex; the empty text for a negative index.
QString ColumnIndexToLetters(int index);
