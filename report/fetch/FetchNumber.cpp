#include "report/fetch/FetchNumber.h"

#include "core/text/NumberFormat.h"

QString FetchNumberText(double value, int decimals) {
    // With six decimals none is kept that is zero; fewer are always written (amounts to 2).
    QString text = FormatNumber(value, 0, decimals == 6 ? 0 : decimals, decimals);
    text.remove(u',');
    return text;
}
