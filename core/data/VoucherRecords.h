#pragma once
// The in-memory forms of a voucher header (a CERDIR row), an entry line (a P0 row) and a voucher
// category (a CERCLS row), and the arrays that carry them between the voucher store, review, the
// voucher document and whoever else makes vouchers. Records are plain values: copying copies every
// member; an array owns its records.
//
//   VoucherHeaderRecord header;        // LY, MK and bz "0", everything else empty
//   CVoucherLineArray lines;
//   lines.Add(VoucherLineRecord{...});
//
// The comparisons exist so that the voucher document can tell whether the user changed anything:
// texts compare byte for byte (no trimming, no case folding), amounts within a millionth.

#include <QString>

#include "core/text/Containers.h"

struct VoucherHeaderRecord {
    QString T;      // voucher date, yyyymmdd
    QString TT;     // business month, "01".."12"
    QString CER;    // voucher number: category code then zero-padded digits, 4 characters
    QString OPP;    // preparer
    QString OPN;    // reviewer, empty while not reviewed
    qint32 PN = 0;  // attachments
    QString LY = QStringLiteral("0");
    QString MK = QStringLiteral("0");  // "0" entered, "4" reviewed and posted
    QString bz = QStringLiteral("0");  // fetch flag

    void Clear() { *this = VoucherHeaderRecord(); }
    bool operator==(const VoucherHeaderRecord& other) const;
    bool operator!=(const VoucherHeaderRecord& other) const { return !(*this == other); }
};

struct VoucherLineRecord {
    QString MRY;    // memo, up to 40 GBK bytes
    QString KNO;    // account code
    qint32 F = 0;   // 1 debit, -1 credit; any value above 0 counts as debit
    double MY = 0;  // amount
    double NU = 0;  // quantity, or the foreign-currency amount
    QString OPNO;   // operator stored with the line

    void Clear() { *this = VoucherLineRecord(); }
    // Texts and direction equal, amount and quantity each within strictly less than 1e-6.
    bool operator==(const VoucherLineRecord& other) const;
    bool operator!=(const VoucherLineRecord& other) const { return !(*this == other); }
};

struct CodeNameRecord {
    QString code;
    QString name;

    void Clear() { *this = CodeNameRecord(); }
    bool operator==(const CodeNameRecord& other) const = default;
};

class CVoucherHeaderArray : public CGrowableArray<VoucherHeaderRecord> {};
class CVoucherLineArray : public CGrowableArray<VoucherLineRecord> {};
class CCodeNameArray : public CGrowableArray<CodeNameRecord> {};
