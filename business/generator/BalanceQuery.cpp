// The business data file's side of the balance comparison: for one relation row, the SQL that
// sums what the data set holds for the row's codes up to a month end. Codes come from the
// relation table, which the user typed, so their quotes are doubled.

#include "business/generator/VoucherGenerator.h"
#include "core/catalog/CodeCondition.h"
#include "platform/db/SqlText.h"

namespace {

using platform::db::QuoteText;

// A subtree of codes: the code itself or any code below it.
QString Subtree(const QString& column, const QString& code) {
    if (code.isEmpty()) return {};
    return " And " + CodeAndDescendants(column, code).Inline();
}

QString Equal(const QString& column, const QString& code) {
    if (code.isEmpty()) return {};
    return QStringLiteral(" And %1='%2'").arg(column, QuoteText(code));
}

}  // namespace

QString CVoucherGenerator::BuildBalanceQuery(int fn, int rn, const QString& month,
                                             const CRelationRow& row, double* value) const {
    if (value) *value = 0;
    if (fn != 0 || rn < 0 || rn > 10) return {};
    const QString g = row.value(1);
    const QString h = row.value(2);
    const QString m = QuoteText(month);
    const QString p3 = QStringLiteral(" From P3 Where TT<='%1' And TT<>''").arg(m);
    switch (rn) {
        case 0:
            return "Select iif(Count(*)>0,Sum(F*My),0)" + p3 + Equal("CNO", g) + Subtree("KNO", h);
        case 1:
            return "Select iif(Count(*)>0,Sum(F*Mys),0)" + p3 + " And Yw='1'" + Subtree("KNO", g);
        case 2:
            return "Select iif(Count(*)>0,-1*Sum(F*My),0)" + p3 + " And Yw='1'" + Subtree("KNO", g);
        case 3:
            return "Select iif(Count(*)>0,-1*Sum(F*My),0)" + p3 + " And Yw='3'" + Subtree("FNO", g);
        case 4:
            return "Select iif(Count(*)>0,Sum(F*Tax),0)" + p3 + " And Yw='0'" + Subtree("KNO", g);
        case 5:
            return "Select iif(Count(*)>0,Sum(F*Tax),0)" + p3 + " And Yw='1'" + Subtree("KNO", g);
        case 6:
        case 7:
            return QStringLiteral(
                       "Select iif(Count(*)>0,Sum(F*My),0) From MoneySheet "
                       "Where JTT<='%1' And JTT<>'' And Yw='%2'")
                       .arg(m, rn == 6 ? QStringLiteral("0") : QStringLiteral("1")) +
                   Subtree("FNO", g);
        case 8:
            return QStringLiteral(
                       "Select iif(Count(*)>0,-1*Sum(F*My),0) From MoneySheet "
                       "Where TT<='%1' And TT<>''")
                       .arg(m) +
                   Equal("KNO", g);
        case 9:
            return "Select iif(Count(*)>0,-1*Sum(F*Mys),0)" + p3 + " And Yw='2'" +
                   Subtree("FNO", g);
        default:
            return "Select iif(Count(*)>0,-1*Sum(F*(Mys-My)),0)" + p3 + " And Yw='2'" +
                   Subtree("FNO", g);
    }
}
