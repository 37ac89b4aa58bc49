#include "ledger/vouchers/StoredVoucherCheck.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ledger/vouchers/VoucherCents.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::PreparedStatement;

namespace {

struct StoredVoucher {
    bool posted = false;
    std::vector<qint64> lineNumbers;
    VoucherCents cents;
};

// Every writer numbers a voucher's lines 1, 2, ... n: a number missing or given twice means a
// line was lost or moved in from another voucher.
bool LinesNumberedWhole(std::vector<qint64> numbers) {
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != qint64(i) + 1) return false;
    return true;
}

QString VoucherName(const std::pair<QString, QString>& key) {
    return QStringLiteral("%1月的%2号凭证").arg(key.first, key.second);
}

}  // namespace

QString FindBrokenVoucher(platform::db::Database& database) {
    std::map<std::pair<QString, QString>, StoredVoucher> vouchers;
    PreparedStatement headers(database,
                              QStringLiteral("Select Rtrim(TT),Rtrim(CER),Rtrim(MK) From CerDir"));
    while (headers.Step())
        vouchers[{headers.GetText(0), headers.GetText(1)}].posted = headers.GetText(2) == u"4";

    // The opening balances are lines without a voucher number, and belong to no voucher.
    PreparedStatement lines(database, QStringLiteral("Select Rtrim(TT),Rtrim(CER),F,MY,RN From P0 "
                                                     "Where Rtrim(CER)<>''"));
    while (lines.Step()) {
        const std::pair<QString, QString> key{lines.GetText(0), lines.GetText(1)};
        const auto voucher = vouchers.find(key);
        if (voucher == vouchers.end()) return VoucherName(key) + QStringLiteral("有分录而无凭证头");
        voucher->second.lineNumbers.push_back(lines.GetLong(4));
        voucher->second.cents.Add(int(lines.GetLong(2)), lines.GetDouble(3));
    }
    for (const auto& [key, voucher] : vouchers) {
        if (voucher.lineNumbers.empty()) return VoucherName(key) + QStringLiteral("没有分录");
        if (!LinesNumberedWhole(voucher.lineNumbers))
            return VoucherName(key) + QStringLiteral("的分录不全（%1行分录的行号不是1至%1）")
                                          .arg(voucher.lineNumbers.size());
        if (voucher.posted && !voucher.cents.Balanced())
            return VoucherName(key) +
                   QStringLiteral("已过账而借贷不平衡（借方合计%1，贷方合计%2）")
                       .arg(voucher.cents.DebitText(), voucher.cents.CreditText());
    }
    return {};
}
