/*
 * Brings the letters of a ledger fetch name into one spelling by looking for them in the first two
 * or three places, whatever their order. ParseLedgerFetchName lets NormalizeLedgerFetchName work
 * on a lower-case copy and writes it back only on success. Flag digits on a short name have to be
 * cut by SplitFetchNameDigits first, since a digit takes up a letter's place: "yj" gives yjm,
 * "yj1" is refused.
 */
#include "report/fetch/FetchNames.h"

int ParseLedgerFetchName(QString& name) {
    QString normal = name.toLower();
    const bool lowerCase = normal == name;
    if (!NormalizeLedgerFetchName(normal)) return -1;
    name = normal;
    return lowerCase ? 1 : 0;
}

int NormalizeLedgerFetchName(QString& name) {
    if (name.isEmpty()) return 0;
    if (name == u"f" || name == u"n") {
        name += u'j';
        return 1;
    }
    if (name.size() >= 2) {
        // An f or n here settles the matter before y or t is looked for, so "yf" is refused, not
        // read as a balance.
        const QString firstTwo = name.left(2);
        const bool turnoverF = firstTwo.contains(u'f');
        if (turnoverF || firstTwo.contains(u'n')) {
            QChar second;
            if (firstTwo.contains(u'j'))
                second = u'j';
            else if (firstTwo.contains(u'd'))
                second = u'd';
            else
                return 0;
            name = QString(turnoverF ? u'f' : u'n') + second;
            return 1;
        }
    }
    const QString examined = name.left(3);
    QChar first;
    if (examined.contains(u'y'))
        first = u'y';
    else if (examined.contains(u't'))
        first = u't';
    else
        return 0;
    if (name.size() == 1) {
        name = QString(first) + QStringLiteral("jm");
        return 1;
    }
    QChar second;
    QChar third;
    if (examined.contains(u'j'))
        second = u'j';
    else if (examined.contains(u'd'))
        second = u'd';
    if (examined.contains(u'c'))
        third = u'c';
    else if (examined.contains(u'm'))
        third = u'm';
    if (second.isNull() && third.isNull()) return 0;
    // Two letters may leave one part to its default, three may not: "tm" gives tjm, "tmx" is
    // refused.
    if (examined.size() >= 3 && (second.isNull() || third.isNull())) return 0;
    name = QString(first) + (second.isNull() ? QChar(u'j') : second) +
           (third.isNull() ? QChar(u'm') : third);
    return 1;
}

int SplitFetchNameDigits(QString& name, QString& digits) {
    digits.clear();
    qsizetype first = 0;
    while (first < name.size() && (name[first] < u'0' || name[first] > u'9')) ++first;
    if (first == name.size()) return 1;
    digits = name.mid(first);
    name.truncate(first);
    // The name is already cut when this answers 0.
    for (QChar ch : digits)
        if (ch < u'0' || ch > u'9') return 0;
    return 1;
}
