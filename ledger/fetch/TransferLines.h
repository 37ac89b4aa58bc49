#pragma once
// What one voucher moved from account B to account A ("tl"): its lines, each marked as matched
// (a debit of A or a credit of B) or not, give either an amount or no answer at all.
//
//   TransferLines voucher;
//   for each line in the order of its line number: voucher.Add(matched, side, amount);
//   double moved = 0;
//   if (!voucher.Amount(moved)) ... the voucher cannot be split ...

class TransferLines {
public:
    // One line; side above 0 is a debit. Amounts below 0.00001 are left out.
    void Add(bool matched, long long side, double amount);
    // The amount moved: 0 when A is not debited or B not credited; the matched debits when the
    // other lines are all debits; the matched credits when every debit is on A. False when there
    // are debits and credits elsewhere too: no telling how much went from B to A.
    bool Amount(double& amount) const;

private:
    double matchedDebit_ = 0;
    double matchedCredit_ = 0;
    bool hasMatchedDebit_ = false;
    bool hasMatchedCredit_ = false;
    bool hasOtherDebit_ = false;
    bool hasOtherCredit_ = false;
};
