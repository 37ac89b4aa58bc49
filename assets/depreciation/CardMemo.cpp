#include "assets/depreciation/CardMemo.h"

namespace {

// The full-width brackets in UTF-8.
constexpr char kWideOpening[] = "\xEF\xBC\x88";  // （
constexpr char kWideClosing[] = "\xEF\xBC\x89";  // ）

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

QByteArrayView CardNamedInMemo(QByteArrayView memo) {
    while (!memo.isEmpty() && memo.back() == ' ') memo.chop(1);
    const int closing = EndingBracket(memo, ')', kWideClosing);
    if (closing == 0) return {};
    memo.chop(closing);
    qsizetype start = memo.size();
    while (start > 0 &&
           (memo[start - 1] == '-' || (memo[start - 1] >= '0' && memo[start - 1] <= '9')))
        --start;
    const QByteArrayView code = memo.sliced(start);
    if (EndingBracket(memo.first(start), '(', kWideOpening) == 0 || !IsCardCode(code)) return {};
    return code;
}
