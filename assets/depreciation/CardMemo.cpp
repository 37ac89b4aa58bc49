/*
 * Builds the memo that ties a depreciation line to its card and reads the card code back out of
 * it. The code stands in brackets at the end, as in 计提05月折旧(1601-01), so CardNamedInMemo works
 * backwards from the closing bracket. Typed memos may use full-width characters, which are turned
 * into ASCII before the code is checked.
 */
#include "assets/depreciation/CardMemo.h"

#include <algorithm>

namespace {

// The full-width brackets in UTF-8.
constexpr char kWideOpening[] = "\xEF\xBC\x88";  // （
constexpr char kWideClosing[] = "\xEF\xBC\x89";  // ）

// Digits in groups joined by single dashes: "1601-01" passes; "1601--01", "-01" and an empty text
// do not.
bool IsCardCode(QByteArrayView code) {
    if (code.isEmpty() || code.front() == '-' || code.back() == '-') return false;
    char last = 0;
    for (char c : code) {
        if (c == '-' ? last == '-' : (c < '0' || c > '9')) return false;
        last = c;
    }
    return true;
}

// The bracket the text ends with, 0 for none: its length in bytes.
int EndingBracket(QByteArrayView text, char ascii, const char* wide) {
    if (text.endsWith(ascii)) return 1;
    return text.endsWith(QByteArrayView(wide, 3)) ? 3 : 0;
}

// The ASCII twin of a full-width digit or "－" in UTF-8 (EF BC 90 to 99, EF BC 8D), 0 for another
// character.
char WideCodeCharacter(QByteArrayView character) {
    if (character.size() != 3 || uchar(character[0]) != 0xEF || uchar(character[1]) != 0xBC)
        return 0;
    const uchar last = uchar(character[2]);
    if (last >= 0x90 && last <= 0x99) return char('0' + (last - 0x90));
    return last == 0x8D ? '-' : 0;
}

}  // namespace

QString DepreciationMemo(const QString& month) {
    return QStringLiteral("计提") + month + QStringLiteral("月折旧");
}

QString CardDepreciationMemo(const QString& month, const QString& code) {
    QString memo = DepreciationMemo(month);
    memo.reserve(memo.size() + code.size() + 2);
    memo += u'(';
    memo += code;
    memo += u')';
    return memo;
}

QString CardDepreciationMemoPattern(const QString& month) {
    return DepreciationMemo(month) + QStringLiteral("(*");
}

// The result points into memo, or into scratch when full-width characters had to be converted, so
// it holds only while that buffer is unchanged. It is empty when the memo names no card.
QByteArrayView CardNamedInMemo(QByteArrayView memo, QByteArray& scratch) {
    while (!memo.isEmpty() && memo.back() == ' ') memo.chop(1);
    const int closing = EndingBracket(memo, ')', kWideClosing);
    if (closing == 0) return {};
    memo.chop(closing);
    // The code's characters, ASCII or as an input method types them full-width.
    qsizetype start = memo.size();
    bool wide = false;
    while (start > 0) {
        const char c = memo[start - 1];
        if (c == '-' || (c >= '0' && c <= '9')) {
            --start;
        } else if (start >= 3 && WideCodeCharacter(memo.sliced(start - 3, 3)) != 0) {
            start -= 3;
            wide = true;
        } else {
            break;
        }
    }
    QByteArrayView code = memo.sliced(start);
    // Opening and closing brackets are tested separately, so a full-width one may pair with an
    // ASCII one.
    if (EndingBracket(memo.first(start), '(', kWideOpening) == 0) return {};
    if (wide) {
        scratch.clear();
        for (qsizetype i = 0; i < code.size(); ++i) {
            const char ascii =
                WideCodeCharacter(code.sliced(i, std::min<qsizetype>(3, code.size() - i)));
            scratch.append(ascii != 0 ? ascii : code[i]);
            // A full-width character takes three bytes: two are skipped here, the third by the
            // loop.
            if (ascii != 0) i += 2;
        }
        code = scratch;
    }
    return IsCardCode(code) ? code : QByteArrayView();
}
