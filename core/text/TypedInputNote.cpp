/*
 * Turns a typed-text filter or a numeric range into a short Chinese phrase telling the user what a
 * field accepts. TypedInputNote splits the filter with the reader the input check also uses, then
 * hands the remaining words to a builder for that type. An empty phrase means there is nothing to
 * say, and the builders leave it out when they join their parts. NumberRangeNote stands apart and
 * works from plain bounds.
 */
#include "core/text/TypedInputNote.h"

#include <QStringList>
#include <cmath>

#include "core/text/AmountDigits.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "core/text/TextHelpers.h"
#include "core/text/TypedInput.h"

namespace {

// "| [ ] '": the characters one by one, as a person reads a list of symbols.
QString Spaced(const QString& characters) {
    QStringList parts;
    for (QChar ch : characters)
        if (ch != QLatin1Char(' ')) parts << QString(ch);
    return parts.join(QLatin1Char(' '));
}

// "甲", "甲和乙", "甲、乙和丙".
QString Joined(const QStringList& parts) {
    // value(0) gives an empty string for an empty list, where first() would not be allowed.
    if (parts.size() <= 1) return parts.value(0);
    return parts.mid(0, parts.size() - 1).join(QStringLiteral("、")) + QStringLiteral("和") +
           parts.last();
}

// NumberRangeNote treats a bound of this size or more, of either sign, as no bound.
constexpr double kUnspokenBound = 1e15;
constexpr int kSpokenDecimals = 15;

QString Number(double value) {
    // Fifteen significant digits hide binary rounding, so 0.1 reads "0.1", and whole numbers below
    // 1e15 stay out of exponent form.
    return QString::number(value, 'g', 15);
}

// How a length limit counts: digits, ASCII characters, or any characters in GBK bytes.
enum class Counted { kDigits, kAscii, kBytes };

QString LengthNote(int limit, Counted counted) {
    // A limit of zero or less means unlimited; callers leave out the empty result.
    if (limit <= 0) return QString();
    switch (counted) {
        case Counted::kDigits:
            return QStringLiteral("最多 %1 位").arg(limit);
        case Counted::kAscii:
            return QStringLiteral("最多 %1 个字符").arg(limit);
        case Counted::kBytes:
            break;
    }
    // The limit is in GBK bytes, so a limit of 10 holds five Chinese characters.
    return QStringLiteral("最多 %1 个字符（一个汉字算两个）").arg(limit);
}

bool ListsRange(const QString& list, char first, char last) {
    for (char c = first; c <= last; ++c)
        if (!list.contains(QLatin1Char(c))) return false;
    return true;
}

// What a listed character class admits ("0123456789-;?*": "数字和字符 - ; ? *").
QString ListedClassNote(const QString& list, Counted& counted) {
    QString rest = list;
    QStringList parts;
    // Takes a run out of rest only when the whole run is there. A partial run such as "012" stays
    // and is later listed symbol by symbol.
    const auto take = [&](char first, char last, const QString& words) {
        if (!ListsRange(rest, first, last)) return false;
        for (char c = first; c <= last; ++c) rest.remove(QLatin1Char(c));
        parts << words;
        return true;
    };
    const bool digits = take('0', '9', QStringLiteral("数字"));
    // Both alphabets are tested before either is removed, so a full set of letters is named once.
    // The upper-case call adds an empty phrase, which removeAll drops again.
    if (ListsRange(rest, 'A', 'Z') && ListsRange(rest, 'a', 'z')) {
        take('A', 'Z', QString());
        take('a', 'z', QStringLiteral("英文字母"));
        parts.removeAll(QString());
    } else {
        take('A', 'Z', QStringLiteral("大写英文字母"));
        take('a', 'z', QStringLiteral("小写英文字母"));
    }
    const QString others = Spaced(rest);
    if (!others.isEmpty()) parts << QStringLiteral("字符 ") + others;
    bool ascii = true;
    // Tests the original list, because rest has already lost the runs that were named.
    for (QChar ch : list) ascii = ascii && ch.unicode() < 128;
    // The digit wording needs a list of exactly the ten digits. "0123456789-" leaves a symbol over
    // and letters add a second phrase, so both count as characters.
    counted = digits && rest.isEmpty() && parts.size() == 1 ? Counted::kDigits
              : ascii                                       ? Counted::kAscii
                                                            : Counted::kBytes;
    return Joined(parts);
}

// The class words as the typed-input check reads them, by their start.
QString ClassNote(const QString& charClass, Counted& counted) {
    counted = Counted::kAscii;
    // This class admits every character, double-byte ones included, so there is no phrase for it
    // and the limit is worded in bytes.
    if (charClass.startsWith(QLatin1String("NOT"))) {
        counted = Counted::kBytes;
        return QString();
    }
    if (charClass.startsWith(QLatin1String("UPPERCHAR"))) return QStringLiteral("大写英文字母");
    if (charClass.startsWith(QLatin1String("LOWERCHAR"))) return QStringLiteral("小写英文字母");
    if (charClass.startsWith(QLatin1String("SPACE"))) return QStringLiteral("空格");
    if (charClass.startsWith(QLatin1String("DIGIT"))) {
        counted = Counted::kDigits;
        return QStringLiteral("数字");
    }
    if (charClass.startsWith(QLatin1String("ASCII"))) return QStringLiteral("半角字符");
    // Must be tested before "CHAR", which is a prefix of it and would otherwise hide the digits.
    if (charClass.startsWith(QLatin1String("CHAR_DIGIT"))) return QStringLiteral("英文字母和数字");
    if (charClass.startsWith(QLatin1String("CHAR"))) return QStringLiteral("英文字母");
    return ListedClassNote(charClass, counted);
}

QString StringNote(const QString& afterWord, int firstLimit) {
    const StringClassWords words = ReadStringClass(afterWord);
    const QString refused = Spaced(words.refused);
    Counted counted = Counted::kAscii;
    // Has to run before LengthNote, because it sets counted. "NOT |[]'" with limit 10 gives "不能输入
    // | [ ] '，最多 10 个字符（一个汉字算两个）".
    const QString admitted = ClassNote(words.charClass, counted);
    QStringList parts;
    if (!admitted.isEmpty()) parts << QStringLiteral("只能输入") + admitted;
    if (!refused.isEmpty()) parts << QStringLiteral("不能输入 ") + refused;
    const QString length = LengthNote(firstLimit, counted);
    if (!length.isEmpty()) parts << length;
    return parts.join(QStringLiteral("，"));
}

QString NumberNote(const QString& range, int firstLimit, int secondLimit) {
    const auto [lowerText, upperText] = ReadNumberRange(range);
    const bool anyRange = lowerText == QLatin1String("-") && upperText == QLatin1String("+");
    const bool lowerBound = !anyRange && !lowerText.isEmpty() && lowerText != QLatin1String("-");
    const double lower = lowerBound ? TextToDouble(lowerText) : 0;
    // From such a lower bound up, the check refuses a minus sign, so the note does not offer one.
    const bool signless = lowerBound && lower > -kAmountTolerance;
    QStringList parts{signless ? QStringLiteral("只能输入数字和小数点")
                               : QStringLiteral("只能输入数字、小数点和负号")};
    // Only a negative lower bound is spoken. The check does not enforce a positive one while
    // typing, so naming it would not explain a refusal.
    if (lowerBound && !signless) parts << QStringLiteral("不小于 ") + Number(lower);
    if (!anyRange && !upperText.isEmpty() && upperText != QLatin1String("-")) {
        const double upper = TextToDouble(upperText);
        const int sign = SignOfAmount(upper);
        // For a negative upper bound the check refuses only positive values, so the note says 0: a
        // bound of -5 reads "不大于 0". A bound that counts as zero is not mentioned.
        if (sign != 0) parts << QStringLiteral("不大于 ") + Number(sign > 0 ? upper : 0);
    }
    // The same cap as in the check: 12 stays 12, while 0 or an overlarge width falls back to the
    // general limit.
    const int integerDigits =
        firstLimit > 0 && firstLimit < kAmountIntegerDigits ? firstLimit : kAmountIntegerDigits;
    parts << QStringLiteral("整数最多 %1 位").arg(integerDigits);
    if (secondLimit > 0) parts << QStringLiteral("小数最多 %1 位").arg(secondLimit);
    return parts.join(QStringLiteral("，"));
}

// The code's hundreds, tens and units digits say whether the text holds a year, a month and a
// day, as the typed-input check reads them.
QString TimeNote(int code) {
    // Code 110 picks the year and the month, giving "只能输入年月，共 6 位数字，如 200703".
    const struct {
        bool held;
        const char16_t* part;
        const char* sample;
    } parts[] = {{code / 100 % 10 != 0, u"年", "2007"},
                 {code / 10 % 10 != 0, u"月", "03"},
                 {code % 10 != 0, u"日", "01"}};
    QString held;
    QString sample;
    for (const auto& part : parts) {
        if (!part.held) continue;
        held += QString::fromUtf16(part.part);
        sample += QLatin1String(part.sample);
    }
    if (held.isEmpty()) return QString();
    // The digit count is the length of the sample, so the two cannot disagree.
    return QStringLiteral("只能输入%1，共 %2 位数字，如 %3")
        .arg(held)
        .arg(sample.size())
        .arg(sample);
}

QString ClassNoNote(const QString& afterWord, int firstLimit, int secondLimit) {
    const QString separatorText = RemoveCharSet(afterWord, " ");
    const QChar separator = separatorText.isEmpty() ? QLatin1Char('-') : separatorText.front();
    QStringList parts;
    // Zero allows no separator, which leaves plain digits. A negative limit sets no maximum, so
    // only the separator is named.
    if (firstLimit == 0) {
        parts << QStringLiteral("只能输入数字");
    } else {
        parts << QStringLiteral("只能输入以“%1”分段的数字编号").arg(separator);
        if (firstLimit > 0)
            parts << QStringLiteral("最多 %1 个“%2”").arg(firstLimit).arg(separator);
    }
    const QString length = LengthNote(secondLimit, Counted::kAscii);
    if (!length.isEmpty()) parts << length;
    return parts.join(QStringLiteral("，"));
}

}  // namespace

QString TypedInputNote(const QString& filter, int firstLimit, int secondLimit) {
    const auto [type, rest] = ReadTypedInputFilter(filter);
    if (type == QLatin1String("NUMBER")) return NumberNote(rest, firstLimit, secondLimit);
    // Here the first limit is the date code, not a length. For "CLASSNOSTRING" it is the greatest
    // number of separators, and the second limit is the length.
    if (type == QLatin1String("TIMESTRING")) return TimeNote(firstLimit);
    if (type == QLatin1String("CLASSNOSTRING")) return ClassNoNote(rest, firstLimit, secondLimit);
    if (type == QLatin1String("STRING")) return StringNote(rest, firstLimit);
    return QString();
}

QString NumberRangeNote(double bottom, double top, int decimals) {
    // A bound no one could type, such as a validator's default, is no bound to speak of.
    const bool hasBottom = std::isfinite(bottom) && std::abs(bottom) < kUnspokenBound;
    // isfinite also turns away NaN. With a bottom of 0, an infinite top and no decimals, the note
    // is "只能输入不小于 0 的整数".
    const bool hasTop = std::isfinite(top) && std::abs(top) < kUnspokenBound;
    const QString kind = decimals <= 0 ? QStringLiteral("整数") : QStringLiteral("数");
    // A box whose range holds nothing (the page box of a printout without pages) takes no number,
    // and says so rather than name a range from 1 to 0.
    if (hasBottom && hasTop && bottom > top) return QStringLiteral("没有可以输入的") + kind;
    QString note;
    if (hasBottom && hasTop)
        note = QStringLiteral("只能输入 %1 到 %2 之间的").arg(Number(bottom), Number(top)) + kind;
    else if (hasBottom)
        note = QStringLiteral("只能输入不小于 %1 的").arg(Number(bottom)) + kind;
    else if (hasTop)
        note = QStringLiteral("只能输入不大于 %1 的").arg(Number(top)) + kind;
    else
        note = decimals <= 0 ? QStringLiteral("只能输入整数") : QStringLiteral("只能输入数字");
    if (decimals > 0 && decimals <= kSpokenDecimals)
        note += QStringLiteral("，小数最多 %1 位").arg(decimals);
    return note;
}
