/*
 * Converts between doubles and the plain texts of number boxes.
 */
#include "ledger/accounts/dialogs/AccountNumbers.h"

#include <cmath>

#include "core/text/NumberFormat.h"

QString PlainNumber(double value, int minDecimals, int maxDecimals) {
    return FormatNumber(value, 0, minDecimals, maxDecimals).remove(QLatin1Char(',')).trimmed();
}

QString UnitPriceText(double quantity, double amount, int minDecimals) {
    // Quantity 4 and amount 10 give the price 2.5; quantity -4 and amount 10 have the product -40
    // and give an empty text.
    if (std::fabs(quantity) <= 0.00001 || quantity * amount <= 0.00001) return {};
    return PlainNumber(amount / quantity, minDecimals, 4);
}

double NumberOfText(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}
