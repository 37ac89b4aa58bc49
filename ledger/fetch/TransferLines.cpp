/*
 * Sums the matched debits and credits but only notes that other lines exist, which is enough to
 * choose the answer.
 */
#include "ledger/fetch/TransferLines.h"

#include <cmath>

void TransferLines::Add(bool matched, long long side, double amount) {
    if (std::fabs(amount) < 0.00001) return;
    const bool debit = side > 0;
    if (matched && debit) {
        matchedDebit_ += amount;
        hasMatchedDebit_ = true;
    } else if (matched) {
        matchedCredit_ += amount;
        hasMatchedCredit_ = true;
    } else if (debit) {
        hasOtherDebit_ = true;
    } else {
        hasOtherCredit_ = true;
    }
}

bool TransferLines::Amount(double& amount) const {
    amount = 0;
    if (!hasMatchedDebit_ || !hasMatchedCredit_) return true;
    // A debited 100, another account 50, B credited 150: the 100 is what A took from B.
    if (hasOtherDebit_) {
        if (hasOtherCredit_) return false;
        amount = matchedDebit_;
        return true;
    }
    amount = matchedCredit_;
    return true;
}
