// Comments and labels of formulas: "//" to the end, "/*...*/" and "{...}" are removed outside text
// literals, and a leading "12:" labels an audit formula so that an audit can run one group of
// formulas at a time.

#include "core/formula/Caculate.h"

namespace {

bool IsCSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool HasOddQuotes(QStringView text) {
    return text.count(u'"') % 2 != 0;
}

}  // namespace

bool CCaculate::StripLineComments(QString& formula) {
    // Most formulas have none: they stay as they are, uncopied.
    if (!formula.contains(u"//")) return true;
    const QStringView text(formula);
    QString kept;
    bool insideLiteral = false;  // the kept text so far holds an odd number of quotes
    qsizetype from = 0;
    while (true) {
        const qsizetype comment = text.indexOf(u"//", from);
        if (comment < 0) {
            kept += text.mid(from);
            break;
        }
        const QStringView before = text.mid(from, comment - from);
        kept += before;
        insideLiteral ^= HasOddQuotes(before);
        if (!insideLiteral) break;  // the rest is a comment
        // The "//" lies inside a text literal: keep it and the literal up to its closing quote.
        const qsizetype quote = text.indexOf(u'"', comment + 2);
        if (quote < 0) {
            SetError(kErrQuote);
            return false;
        }
        kept += text.mid(comment, quote + 1 - comment);
        insideLiteral = false;
        from = quote + 1;
    }
    formula = kept;
    return true;
}

bool CCaculate::StripBlockComments(QString& formula, int mode) {
    const QStringView opener = mode == 0 ? QStringView(u"/*") : QStringView(u"{");
    const QStringView closer = mode == 0 ? QStringView(u"*/") : QStringView(u"}");
    if (!formula.contains(opener)) return true;
    const QStringView text(formula);
    QString kept;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(opener, from);
        if (open < 0) {
            kept += text.mid(from);
            break;
        }
        if (HasOddQuotes(text.mid(from, open - from))) {
            // The opener lies inside a text literal: keep up to the literal's closing quote.
            const qsizetype quote = text.indexOf(u'"', open);
            if (quote < 0) {
                SetError(kErrQuote);
                return false;
            }
            kept += text.mid(from, quote + 1 - from);
            from = quote + 1;
            continue;
        }
        kept += text.mid(from, open - from);
        const qsizetype bodyStart = open + opener.size();
        const qsizetype close = text.indexOf(closer, bodyStart);
        const QStringView body =
            close < 0 ? text.mid(bodyStart) : text.mid(bodyStart, close - bodyStart);
        if (mode == 1) m_comment = body.toString();
        if (close < 0) break;
        from = close + closer.size();
    }
    formula = kept;
    return true;
}

int CCaculate::TakeLineLabel(QString& formula) {
    qsizetype blanks = 0;
    while (blanks < formula.size() && IsCSpace(formula[blanks])) ++blanks;
    formula.remove(0, blanks);
    const qsizetype colon = formula.indexOf(u':');
    if (colon != 1 && colon != 2) return 0;
    int label = 0;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = formula[i];
        if (c < u'0' || c > u'9') return 0;
        label = label * 10 + (c.unicode() - '0');
    }
    formula.remove(0, colon + 1);
    return label;
}
