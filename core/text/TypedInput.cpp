#include "core/text/TypedInput.h"

#include "core/text/AmountDigits.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "core/text/ScanInt.h"
#include "core/text/TextHelpers.h"
#include "platform/io/Gbk.h"

namespace {

const QLatin1String kNumber("NUMBER");
const QLatin1String kTimeString("TIMESTRING");
const QLatin1String kClassNoString("CLASSNOSTRING");
const QLatin1String kString("STRING");

bool InRange(QChar c, char low, char high) {
    return c >= QLatin1Char(low) && c <= QLatin1Char(high);
}

bool IsLetter(QChar c) {
    return InRange(c, 'A', 'Z') || InRange(c, 'a', 'z');
}

QString WithoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    return text.mid(i);
}

bool CheckNumber(const QString& candidate, const QString& range, int firstLimit, int secondLimit) {
    // No number of the books has more integer digits than an amount, whatever the field's width.
    const int integerDigits =
        firstLimit > 0 && firstLimit < kAmountIntegerDigits ? firstLimit : kAmountIntegerDigits;
    if (!IsNumberText(candidate, integerDigits, secondLimit)) return false;
    const auto [lowerText, upperText] = ReadNumberRange(range);
    if (lowerText.isEmpty()) return true;
    if (lowerText == QLatin1String("-") && upperText == QLatin1String("+")) return true;

    const double value = TextToDouble(candidate);
    if (lowerText != QLatin1String("-")) {
        const double lower = TextToDouble(lowerText);
        if (lower > -kAmountTolerance) {
            // A positive lower bound refuses nothing else while typing: "5" may become "50".
            if (value < 0 || candidate.startsWith(QLatin1Char('-'))) return false;
        } else if (value < lower) {
            return false;
        }
    }
    if (upperText != QLatin1String("-") && !upperText.isEmpty()) {
        const double upper = TextToDouble(upperText);
        const int sign = SignOfAmount(upper);
        if (sign > 0 && value > upper) return false;
        if (sign < 0 && value > 1e-6) return false;
    }
    return true;
}

// The code's hundreds, tens and units digits say whether the text holds a year, a month and a
// day: 111 yyyymmdd, 110 yyyymm, 11 mmdd, 100 yyyy.
bool CheckTimeString(const QString& candidate, int code) {
    const bool hasYear = code / 100 % 10 != 0;
    const bool hasMonth = code / 10 % 10 != 0;
    const bool hasDay = code % 10 != 0;
    const int digits = (hasYear ? 4 : 0) + (hasMonth ? 2 : 0) + (hasDay ? 2 : 0);
    // A date text is digits only: a decimal point would pass the number test and then slip
    // through the text comparisons of month and day ("2024013.").
    if (candidate.contains(QLatin1Char('.'))) return false;
    if (!IsNumberText(candidate, digits, 0)) return false;

    const int yearLength = hasYear ? 4 : 0;
    const QString year = candidate.left(yearLength);
    if (hasYear && year < QLatin1String("1990")) return false;
    const QString month = hasMonth ? candidate.mid(yearLength, 2) : QString();
    if (hasMonth && (month < QLatin1String("01") || month > QLatin1String("12"))) return false;
    const QString day = hasDay ? candidate.mid(yearLength + month.size()) : QString();
    if (hasDay && (day < QLatin1String("01") || day > QLatin1String("31"))) return false;
    if (hasMonth && hasDay) {
        const int dayNumber = ScanIntOrZero(day.toStdString());
        const int yearNumber = hasYear ? ScanIntOrZero(year.toStdString()) : 2000;
        const int days = DaysInMonth(yearNumber, ScanIntOrZero(month.toStdString()));
        if (dayNumber < 1 || dayNumber > days) return false;
    }
    return true;
}

bool CheckClassNo(QString candidate, const QString& afterWord, bool atEnd, int firstLimit,
                  int secondLimit) {
    if (secondLimit > 0 && platform::io::GbkLength(candidate) > secondLimit) return false;
    const QString separatorText = RemoveCharSet(afterWord, " ");
    const QChar separator = separatorText.isEmpty() ? QLatin1Char('-') : separatorText.front();
    // A separator typed at the end is not refused: it will be followed by a segment.
    if (atEnd) candidate.append(QLatin1Char('1'));
    return CheckClassNumberText(candidate, firstLimit, separator);
}

// "STRING class refused": every inserted character in the class, none in the refused list.
bool CheckString(const QString& candidate, const QString& inserted, const QString& afterWord,
                 int firstLimit) {
    if (firstLimit > 0 && platform::io::GbkLength(candidate) > firstLimit) return false;
    const auto [charClass, refused] = ReadStringClass(afterWord);
    if (MatchCharClass(charClass, inserted) != 1) return false;
    return refused.isEmpty() || MatchCharClass(refused, inserted) == -1;
}

}  // namespace

TypedInputFilter ReadTypedInputFilter(const QString& spec) {
    const QString typeSpec = WithoutLeadingBlanks(ReplaceAll(spec, "MDBSTRING", "STRING NOT |[]'"));
    for (const QLatin1String& word : {kNumber, kTimeString, kClassNoString, kString})
        if (typeSpec.startsWith(word)) return {word, typeSpec.mid(word.size())};
    return {};
}

NumberRangeWords ReadNumberRange(const QString& rest) {
    const QString words = WithoutLeadingBlanks(rest);
    const qsizetype blank = words.indexOf(QLatin1Char(' '));
    return {blank < 0 ? words : words.left(blank),
            blank < 0 ? QString() : RemoveCharSet(words.mid(blank), " ")};
}

StringClassWords ReadStringClass(const QString& rest) {
    const QString words = WithoutLeadingBlanks(rest);
    const qsizetype blank = words.indexOf(QLatin1Char(' '));
    return {blank < 0 ? words : words.left(blank), blank < 0 ? QString() : words.mid(blank + 1)};
}

bool ValidateTypedInput(const QString& inserted, const QString& current, int position,
                        const QString& spec, int firstLimit, int secondLimit) {
    if (inserted.isEmpty()) return true;
    const auto [type, rest] = ReadTypedInputFilter(spec);
    if (type.isEmpty()) return true;

    const int currentBytes = platform::io::GbkLength(current);
    const int at = platform::io::GbkOffsetToIndex(current, std::max(position, 0));
    const QString candidate = current.left(at) + inserted + current.mid(at);

    if (type == kNumber) return CheckNumber(candidate, rest, firstLimit, secondLimit);
    if (type == kTimeString) return CheckTimeString(candidate, firstLimit);
    if (type == kClassNoString)
        return CheckClassNo(candidate, rest, position >= currentBytes, firstLimit, secondLimit);
    return CheckString(candidate, inserted, rest, firstLimit);
}

int MatchCharClass(const QString& charClass, const QString& text) {
    qsizetype matched = 0;
    for (QChar c : text)
        if (IsCharOfClass(charClass, c)) ++matched;
    if (matched == text.size()) return 1;
    return matched == 0 ? -1 : 0;
}

bool IsCharOfClass(const QString& charClass, QChar ch) {
    // A double-byte character is tested as a whole: it is no letter, digit or ASCII character,
    // and it belongs to a listed class only when the list holds that very character (its trail
    // byte never passes for an ASCII character of the list).
    if (charClass.startsWith(QLatin1String("NOT"))) return true;
    if (charClass.startsWith(QLatin1String("UPPERCHAR"))) return InRange(ch, 'A', 'Z');
    if (charClass.startsWith(QLatin1String("LOWERCHAR"))) return InRange(ch, 'a', 'z');
    if (charClass.startsWith(QLatin1String("SPACE")))
        return ch == QLatin1Char(' ') || InRange(ch, '\t', '\r');
    if (charClass.startsWith(QLatin1String("DIGIT"))) return InRange(ch, '0', '9');
    if (charClass.startsWith(QLatin1String("ASCII"))) return ch.unicode() <= 127;
    if (charClass.startsWith(QLatin1String("CHAR_DIGIT")))
        return IsLetter(ch) || InRange(ch, '0', '9');
    if (charClass.startsWith(QLatin1String("CHAR"))) return IsLetter(ch);
    return charClass.contains(ch);
}

bool CheckClassNumberText(const QString& text, int maxSeparators, QChar separator) {
    if (text.isEmpty()) return true;
    if (text.front() == separator || text.back() == separator) return false;
    int separators = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == separator) {
            ++separators;
            // Never empty (two separators) and never a segment with a leading zero.
            if (text[i + 1] == separator || text[i + 1] == QLatin1Char('0')) return false;
        } else if (!InRange(c, '0', '9')) {
            return false;
        }
    }
    return maxSeparators < 0 || separators <= maxSeparators;
}
