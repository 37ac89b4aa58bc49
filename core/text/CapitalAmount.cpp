#include "core/text/CapitalAmount.h"

#include <cmath>

#include "core/text/NumberFormat.h"
#include "core/text/NumberFormatDetail.h"
#include "core/text/TextHelpers.h"

namespace {

const QString kNumerals = QStringLiteral("壹贰叁肆伍陆柒捌玖");
const QString kChineseDigits = QStringLiteral("○一二三四五六七八九");

// The unit of a decimal position. Above the 亿 the groups go on in the same way: 拾 佰 仟 万
// (万亿), 拾 佰 仟 亿 (亿亿), ...
QString UnitOfPosition(int position) {
    if (position == -2) return QStringLiteral("分");
    if (position == -1) return QStringLiteral("角");
    if (position == 0) return QStringLiteral("元");
    switch (position % 4) {
        case 1:
            return QStringLiteral("拾");
        case 2:
            return QStringLiteral("佰");
        case 3:
            return QStringLiteral("仟");
        default:
            return position % 8 == 4 ? QStringLiteral("万") : QStringLiteral("亿");
    }
}

}  // namespace

QString DigitWithUnit(int digit, int position) {
    if (position < -2 || digit < 0 || digit > 9) return QString();
    if (digit == 0)
        return position >= 0 && position % 4 == 0 ? UnitOfPosition(position) : QString();
    return kNumerals[digit - 1] + UnitOfPosition(position);
}

QString ChineseCapitalAmount(double amount) {
    // The sign follows the amount as written to the fen: -0.005 is "负壹分", -0.004 nothing.
    const double rounded = RoundTo(amount, 2);
    if (!std::isfinite(rounded) || SignOfAmount(rounded) == 0) return QString();
    const std::string fixed = FixedText(std::fabs(rounded), 2);

    QString digits;
    for (char c : fixed)
        if (c != '.') digits.append(QLatin1Char(c));
    const int count = int(digits.size());

    QString body;
    for (int i = 0; i < count; ++i) {
        const int digit = digits[i].digitValue();
        const int position = count - i - 3;
        if (digit == 0) {
            if (i > 0) body += DigitWithUnit(0, position);
            continue;
        }
        // A run of zeros between non-zero digits is read as one 零.
        if (i > 0 && digits[i - 1] == QLatin1Char('0') && !body.isEmpty())
            body += QStringLiteral("零");
        body += DigitWithUnit(digit, position);
    }
    // A group of ten-thousands that is all zeros after the 亿 says nothing.
    body = ReplaceAll(body, QStringLiteral("亿万"), QStringLiteral("亿"));
    if (digits.back() == QLatin1Char('0')) body += QStringLiteral("整");
    return rounded < 0 ? QStringLiteral("负") + body : body;
}

QString IntToChineseDigits(int value) {
    QString text = QString::number(value);
    for (QChar& c : text)
        if (c.isDigit()) c = kChineseDigits[c.digitValue()];
    return text;
}
