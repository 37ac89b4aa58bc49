#include "core/text/AmountDigits.h"

#include <cmath>

bool FitsDigits(double value, int integerDigits, int decimals) {
    if (!std::isfinite(value)) return false;
    const double scale = std::pow(10.0, decimals);
    // Rounded to its decimals first, so that 9999999999999.999 (10000000000000.00) is refused.
    const double rounded = std::round(std::fabs(value) * scale);
    return rounded < std::pow(10.0, integerDigits + decimals);
}

bool AmountToCents(double amount, qint64& cents) {
    if (!IsAmountInRange(amount)) return false;
    cents = qint64(std::llround(amount * 100.0));
    return true;
}

void CentSum::Add(double amount) {
    qint64 cents = 0;
    if (!valid_ || !AmountToCents(amount, cents)) {
        valid_ = false;
        return;
    }
    // Below 10^15 cents per line a sum of 9000 lines still fits in 63 bits; beyond that the
    // overflow spoils the sum rather than wrapping it.
    if (__builtin_add_overflow(cents_, cents, &cents_)) valid_ = false;
}
