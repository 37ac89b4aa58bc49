#include "ledger/vouchers/StoredVoucherCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ledger/vouchers/VoucherCents.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::PreparedStatement;

namespace {

// What the store copies from a voucher's header into each of its lines: the line's column, the
// header's and what the user calls it. The order is that of the selects below.
struct CopiedColumn {
    const char16_t* line;
    const char16_t* header;
    const char16_t* name;
};
constexpr std::array<CopiedColumn, 5> kCopied{{
    {u"T", u"T", u"日期"},
    {u"MK", u"MK", u"状态"},
    {u"OPNO", u"OPP", u"制单人"},
    {u"LY", u"LY", u"来源"},
    {u"bz", u"bz", u"取数标志"},
}};
constexpr size_t kStateColumn = 1;
constexpr size_t kOperatorColumn = 2;

using Copied = std::array<std::optional<QString>, kCopied.size()>;

// The copied columns of the current row from column `first` on; NULL (a column the archived
// file did not have) gives no value.
Copied ReadCopied(const PreparedStatement& row, int first) {
    Copied values;
    for (size_t i = 0; i < kCopied.size(); ++i)
        if (!row.IsNull(first + int(i))) values[i] = row.GetText(first + int(i));
    return values;
}

QString CopiedSelect(bool line) {
    QStringList columns;
    for (const CopiedColumn& column : kCopied)
        columns << QString::fromUtf16(line ? column.line : column.header);
    return columns.join(u',');
}

struct StoredVoucher {
    Copied header;
    // How many header rows carry the voucher's month and number: exactly one, as the store writes.
    int headers = 0;
    QString reviewer;
    std::vector<qint64> lineNumbers;
    VoucherCents cents;
    QString disagreement;  // the first line that differs from the header
};

// Every writer numbers a voucher's lines 1, 2, ... n: a number missing or given twice means a
// line was lost or moved in from another voucher.
bool LinesNumberedWhole(std::vector<qint64> numbers) {
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != qint64(i) + 1) return false;
    return true;
}

// What the line `number` carries that its header does not; empty when it agrees. Files older
// than the lines' operator column leave it empty.
QString Disagreement(const Copied& header, const Copied& line, qint64 number) {
    for (size_t i = 0; i < kCopied.size(); ++i) {
        if (!header[i] || !line[i] || *header[i] == *line[i]) continue;
        if (i == kOperatorColumn && line[i]->isEmpty()) continue;
        return QStringLiteral("第%1行的%2“%3”与凭证头的“%4”不符")
            .arg(QString::number(number), QString::fromUtf16(kCopied[i].name), *line[i],
                 *header[i]);
    }
    return {};
}

QString VoucherName(const std::pair<QString, QString>& key) {
    return QStringLiteral("%1月的%2号凭证").arg(key.first, key.second);
}

}  // namespace

QString FindBrokenVoucher(platform::db::Database& database) {
    std::map<std::pair<QString, QString>, StoredVoucher> vouchers;
    PreparedStatement headers(database,
                              QStringLiteral("Select Rtrim(TT),Rtrim(CER),Trim(OPN),%1 From CerDir")
                                  .arg(CopiedSelect(false)));
    while (headers.Step()) {
        StoredVoucher& voucher = vouchers[{headers.GetText(0), headers.GetText(1)}];
        ++voucher.headers;
        voucher.reviewer = headers.GetText(2);
        voucher.header = ReadCopied(headers, 3);
    }

    // The opening balances are lines without a voucher number, and belong to no voucher.
    PreparedStatement lines(database,
                            QStringLiteral("Select Rtrim(TT),Rtrim(CER),F,MY,RN,%1 From P0 "
                                           "Where Rtrim(CER)<>''")
                                .arg(CopiedSelect(true)));
    while (lines.Step()) {
        const std::pair<QString, QString> key{lines.GetText(0), lines.GetText(1)};
        const auto found = vouchers.find(key);
        if (found == vouchers.end()) return VoucherName(key) + QStringLiteral("有分录而无凭证头");
        StoredVoucher& voucher = found->second;
        const qint64 number = lines.GetLong(4);
        voucher.lineNumbers.push_back(number);
        voucher.cents.Add(int(lines.GetLong(2)), lines.GetDouble(3));
        if (voucher.disagreement.isEmpty())
            voucher.disagreement = Disagreement(voucher.header, ReadCopied(lines, 5), number);
    }
    for (const auto& [key, voucher] : vouchers) {
        if (voucher.headers > 1)
            return VoucherName(key) + QStringLiteral("有%1个凭证头").arg(voucher.headers);
        if (voucher.lineNumbers.empty()) return VoucherName(key) + QStringLiteral("没有分录");
        if (!LinesNumberedWhole(voucher.lineNumbers))
            return VoucherName(key) + QStringLiteral("的分录不全（%1行分录的行号不是1至%1）")
                                          .arg(voucher.lineNumbers.size());
        if (!voucher.disagreement.isEmpty()) return VoucherName(key) + voucher.disagreement;
        // Posting is the review: a posted voucher names who reviewed it. An entered voucher may
        // name one too, as files imported through the standard interface do.
        if (voucher.header[kStateColumn] == u"4" && voucher.reviewer.isEmpty())
            return VoucherName(key) + QStringLiteral("已过账而没有复核人");
        if (voucher.header[kStateColumn] == u"4" && !voucher.cents.Balanced())
            return VoucherName(key) +
                   QStringLiteral("已过账而借贷不平衡（借方合计%1，贷方合计%2）")
                       .arg(voucher.cents.DebitText(), voucher.cents.CreditText());
    }
    return {};
}
