#pragma once
// A voucher's debits and credits summed in whole cents, so that no sum of many lines drifts away
// from what the lines say: a posted voucher must balance to the cent. The standard-interface
// import sums the lines of a file with it, the check of a restored year file the stored lines.
//
//   VoucherCents cents;
//   for (const auto& line : lines) cents.Add(line.F, line.MY);
//   if (!cents.Balanced()) refuse(cents.DebitText(), cents.CreditText());

#include <QString>
#include <cmath>

struct VoucherCents {
    qint64 debit = 0;
    qint64 credit = 0;

    // A side of 1 (or more) is a debit, any other a credit, as the ledger stores its lines.
    void Add(int side, double amount) {
        (side >= 1 ? debit : credit) += std::llround(amount * 100);
    }
    bool Balanced() const { return debit == credit; }
    QString DebitText() const { return QString::number(debit / 100.0, 'f', 2); }
    QString CreditText() const { return QString::number(credit / 100.0, 'f', 2); }
};
