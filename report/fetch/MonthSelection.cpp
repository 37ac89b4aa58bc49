/*
 * Answers one month selection in two ways: Condition writes it as SQL, Contains tests a single
 * row's values in memory. A change to a mode in one has to be made in the other too, or sums
 * tested here would count other rows than a query does. Months are compared as text in both.
 */
#include "report/fetch/MonthSelection.h"

#include "core/data/LineStatus.h"
#include "platform/db/Collation.h"

namespace {

int Compare(const QByteArray& a, const QByteArray& b) {
    return platform::db::CompareText(
        reinterpret_cast<const platform::db::utf8::Byte*>(a.data()), int(a.size()),
        reinterpret_cast<const platform::db::utf8::Byte*>(b.data()), int(b.size()));
}

}  // namespace

QString CMonthSelection::Condition(const QString& monthColumn, const QString& blankColumn) const {
    QString condition;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString first = QString::fromLatin1(pieces[i].first);
        if (i > 0) condition += QStringLiteral(" OR ");
        if (pieces[i].first == pieces[i].last) {
            // Only a piece with equal ends follows the mode; a range is written the same way in
            // every mode.
            const char* comparison = mode == 1 ? "<'" : mode == 2 ? "<='" : "='";
            condition += monthColumn + QLatin1String(comparison) + first + u'\'';
        } else {
            condition += u'(' + monthColumn + QStringLiteral(">='") + first +
                         QStringLiteral("' AND ") + monthColumn + QStringLiteral("<='") +
                         QString::fromLatin1(pieces[i].last) + QStringLiteral("')");
        }
    }
    // The inner brackets hold the OR pieces together under the AND: 01 to 03 and 05 in mode 0 give
    // ((TT>='01' AND TT<='03') OR TT='05') before the voucher test, which would otherwise bind to
    // 05 alone. Mode 2 adds nothing.
    if (!blankColumn.isEmpty()) {
        const QString lastMonth =
            pieces.isEmpty() ? QString() : QString::fromLatin1(pieces.last().first);
        // The voucher lines and the opening rows as every reader of the entry tables tells them.
        if (mode == 0)
            condition = u'(' + condition + QStringLiteral(") AND ") + VoucherLineSqlOn(blankColumn);
        else if (mode == 1)
            condition += QStringLiteral(" OR (") + monthColumn + QStringLiteral("='") + lastMonth +
                         QStringLiteral("' AND ") + OpeningRowSqlOn(blankColumn) + u')';
    }
    return u'(' + condition + u')';
}

bool CMonthSelection::Contains(const QByteArray& month, bool monthNull, int blank) const {
    // A NULL month makes every comparison unknown, and so the whole condition.
    if (monthNull || pieces.isEmpty()) return false;
    if (mode == 0) {
        if (blank != 0) return false;
        for (const Piece& piece : pieces) {
            if (piece.first == piece.last) {
                if (Compare(month, piece.first) == 0) return true;
            } else if (Compare(month, piece.first) >= 0 && Compare(month, piece.last) <= 0) {
                return true;
            }
        }
        return false;
    }
    const Piece& piece = pieces.first();
    // With month 03 in mode 1, a row of 02 passes whatever its blank value, a row of 03 only with
    // 1 or -1.
    const int order = Compare(month, piece.first);
    if (mode == 2) return order <= 0;
    // A NULL number makes an opening row as an empty one does.
    return order < 0 || (order == 0 && blank != 0);
}
