/*
 * Independent helpers for trimming, character sets, delimited fields, hierarchical codes, trailing
 * numbers and column letters. They keep no state and work on whole QChars; TrimText and
 * StepTrailingNumber change the caller's text in place, while the others return a new value.
 */
#include "core/text/TextHelpers.h"

#include <algorithm>
#include <climits>

namespace {

bool IsWhiteSpace(QChar c) {
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement) {
    // An empty search text would match at every position, so it is ruled out first.
    if (search.isEmpty()) return text;
    return QString(text).replace(search, replacement, Qt::CaseSensitive);
}

bool TrimText(QString& text, int mode) {
    qsizetype first = 0;
    while (first < text.size() && IsWhiteSpace(text[first])) ++first;
    // Settled before any trimming, so the result describes the text as passed in, whatever the
    // mode; an empty text counts as blank.
    const bool blank = first == text.size();
    switch (mode) {
        case 1:
            text.remove(0, first);
            break;
        case 2: {
            qsizetype end = text.size();
            while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
            text.truncate(end);
            break;
        }
        case 3:
            // Removes spaces inside the text as well, but leaves tabs and line breaks.
            text.remove(QLatin1Char(' '));
            break;
        default:
            break;
    }
    return blank;
}

QString TrimCharSet(const QString& text, const QString& set) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && set.contains(text[first])) ++first;
    while (end > first && set.contains(text[end - 1])) --end;
    return text.mid(first, end - first);
}

QString RemoveCharSet(const QString& text, const QString& set) {
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!set.contains(c)) result.append(c);
    return result;
}

bool IsTextOfCharSet(const QString& text, const QString& set) {
    for (QChar c : text)
        if (!set.contains(c)) return false;
    return true;
}

int CountDelimitedFields(const QString& text, QChar separator, QChar quote) {
    // Characters, not bytes: the trail byte of a double-byte character is never taken for a
    // separator such as "\" or "|".
    int fields = 1;
    bool inQuotes = false;
    for (QChar c : text) {
        // A null quote switches quoting off. Otherwise "a,'b,c'" with "," and "'" counts 2 fields,
        // as the comma between the quotes is skipped.
        if (!quote.isNull() && c == quote)
            inQuotes = !inQuotes;
        else if (c == separator && !inQuotes)
            ++fields;
    }
    return fields;
}

QString GetParentCode(const QString& code, QChar separator) {
    const qsizetype last = code.lastIndexOf(separator);
    // "1001-02-03" with "-" gives "1001-02"; a code without the separator has no parent and gives
    // the empty text.
    return last < 0 ? QString() : code.left(last);
}

bool StepTrailingNumber(QString& text, bool up) {
    qsizetype first = text.size();
    while (first > 0 && IsDigit(text[first - 1])) --first;
    if (first == text.size()) return false;
    // The steps go into a copy so that the caller's text stays untouched when the carry runs out
    // of digits.
    QString stepped = text;
    const QChar wrapFrom = up ? QLatin1Char('9') : QLatin1Char('0');
    const QChar wrapTo = up ? QLatin1Char('0') : QLatin1Char('9');
    for (qsizetype i = text.size() - 1; i >= first; --i) {
        // Stepping "A199" up turns both nines into zeros and then 1 into 2, giving "A200"; "A99"
        // finds no digit to take the carry and fails.
        if (stepped[i] != wrapFrom) {
            stepped[i] = QChar(stepped[i].unicode() + (up ? 1 : -1));
            text = stepped;
            return true;
        }
        stepped[i] = wrapTo;
    }
    return false;  // the carry or borrow would need a digit in front of the number
}

int ColumnLettersToIndex(const QString& letters) {
    long long index = 0;
    for (QChar c : letters) {
        const int code = c.unicode();
        const int digit = code < 'A' ? 0 : (code - 'A') % 26;
        // Each letter counts from 1, as there is no zero letter: "AB" gives 1, then 1 * 26 + 2 =
        // 28, and index 27 after the final subtraction. The cap keeps long texts from overflowing,
        // and an empty text gives -1.
        index = std::min<long long>(index * 26 + digit + 1, INT_MAX);
    }
    return int(index - 1);
}

QString ColumnIndexToLetters(int index) {
    QString letters;
    // The "- 1" mirrors the letters counting from 1: 27 gives "B", then 27 / 26 - 1 = 0 gives "A",
    // so "AB". A negative index gives the empty text.
    for (long long n = index; n >= 0; n = n / 26 - 1) letters.prepend(QChar('A' + int(n % 26)));
    return letters;
}
