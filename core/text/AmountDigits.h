#pragma once
// The limits of the books' numbers: an amount has at most 13 integer digits and is kept to the
// cent; a quantity or a foreign-currency amount has as many integer digits and four decimals.
// Typed numbers stop at 13 integer digits (core/text/TypedInput.h); computed ones are checked
// before they are stored. Within these limits a double holds every amount exactly to the cent,
// so that sums in whole cents (64-bit integers) are exact where sums of doubles lose a cent
// beside 1e20.
//
//   if (!IsAmountInRange(line.MY)) refuse(kAmountTooLargeText);
//   CentSum balance;
//   for (line : lines) balance.Add(line.F * line.MY);
//   if (!balance.IsZero()) refuse("借贷不平");

#include <QtGlobal>

inline constexpr int kAmountIntegerDigits = 13;
inline constexpr int kAmountDecimals = 2;
inline constexpr int kQuantityIntegerDigits = 13;
inline constexpr int kQuantityDecimals = 4;

// What a refusal of too large an amount or quantity says.
inline constexpr const char16_t* kAmountTooLargeText = u"金额超过13位整数，不能接受！";
inline constexpr const char16_t* kQuantityTooLargeText = u"数量或外币金额超过13位整数，不能接受！";

// TRUE when the value, rounded to `decimals` places, has at most `integerDigits` integer digits
// (FALSE for NaN and the infinities).
bool FitsDigits(double value, int integerDigits, int decimals);
inline bool IsAmountInRange(double value) {
    return FitsDigits(value, kAmountIntegerDigits, kAmountDecimals);
}
inline bool IsQuantityInRange(double value) {
    return FitsDigits(value, kQuantityIntegerDigits, kQuantityDecimals);
}

// The amount in whole cents, rounded half away from zero; FALSE (cents untouched) when the
// amount is out of range.
bool AmountToCents(double amount, qint64& cents);

// A sum of amounts in whole cents. An amount out of range spoils the sum: it is then never zero,
// since no check can show that such amounts balance.
class CentSum {
public:
    void Add(double amount);
    bool IsValid() const { return valid_; }
    bool IsZero() const { return valid_ && cents_ == 0; }
    qint64 Cents() const { return cents_; }

private:
    qint64 cents_ = 0;
    bool valid_ = true;
};
