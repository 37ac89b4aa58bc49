#include "assets/depreciation/CardMemo.h"

namespace {

bool IsCardCode(QStringView code) {
    if (code.isEmpty() || code.front() == u'-' || code.back() == u'-') return false;
    QChar last;
    for (QChar c : code) {
        if (c == u'-') {
            if (last == u'-') return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
        last = c;
    }
    return true;
}

bool IsOpening(QChar c) {
    return c == u'(' || c == u'（';
}

bool IsClosing(QChar c) {
    return c == u')' || c == u'）';
}

}  // namespace

QString DepreciationMemo(const QString& month) {
    return QStringLiteral("计提%1月折旧").arg(month);
}

QString CardDepreciationMemo(const QString& month, const QString& code) {
    return DepreciationMemo(month) + u'(' + code + u')';
}

QString CardDepreciationMemoPattern(const QString& month) {
    return DepreciationMemo(month) + QStringLiteral("(*");
}

QString CardNamedInMemo(QStringView memo) {
    while (!memo.isEmpty() && memo.back() == u' ') memo.chop(1);
    if (memo.isEmpty() || !IsClosing(memo.back())) return QString();
    memo.chop(1);
    qsizetype open = memo.size();
    while (open > 0 && !IsOpening(memo[open - 1]) && !IsClosing(memo[open - 1])) --open;
    if (open == 0 || !IsOpening(memo[open - 1])) return QString();
    const QStringView code = memo.mid(open);
    return IsCardCode(code) ? code.toString() : QString();
}
