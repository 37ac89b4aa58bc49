#pragma once
// The number texts of the account dialogs: shown and typed without thousands separators.

#include <QString>

// The value with `minDecimals` to `maxDecimals` decimals, no separators; empty for zero.
QString PlainNumber(double value, int minDecimals, int maxDecimals);
// amount / quantity with `minDecimals` to 4 decimals when the quantity is not zero and both have
// the same sign; empty otherwise.
QString UnitPriceText(double quantity, double amount, int minDecimals);
// The number a typed text stands for (separators ignored); 0 for an empty or unreadable text.
double NumberOfText(const QString& text);
