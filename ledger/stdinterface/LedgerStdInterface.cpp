#include "ledger/stdinterface/LedgerStdInterface.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "core/data/LineStatus.h"
#include "core/data/SingleQueries.h"
#include "core/months/BusinessMonths.h"
#include "core/stdinterface/StdInterfaceDataLine.h"
#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceIndexCheck.h"
#include "core/stdinterface/StdInterfaceLayout.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberText.h"
#include "ledger/stdinterface/AccountFile.h"
#include "ledger/stdinterface/CurrencyFile.h"
#include "ledger/stdinterface/StdInterfaceFiles.h"
#include "ledger/vouchers/VoucherCents.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// The fields the voucher import reads.
enum class VoucherField {
    kMonth,
    kDate,
    kWord,
    kNumber,
    kMemo,
    kCode,
    kForeign,
    kDebit,
    kCredit,
    kQuantity,
    kAttachments,
    kPosted,
    kCount
};

// The fields the voucher export writes and the import does not read.
enum class VoucherWrittenField { kCurrency, kRate, kPrice, kPreparer, kReviewer, kPoster, kCount };

// The voucher file: a line per voucher line. The month, the number, the code and every figure
// must have their columns; without a date, word, memo, attachment count or posted flag a line
// is taken as undated, without word or memo, with no attachments, posted. A voucher is the lines
// of one month, word and number.
const StdInterfaceLayoutOf<VoucherField, VoucherWrittenField>& Vouchers() {
    using enum VoucherField;
    using enum StdInterfaceFieldKind;
    using Written = VoucherWrittenField;
    constexpr StdInterfaceFieldUse kNeeded = StdInterfaceFieldUse::Needed;
    constexpr StdInterfaceFieldUse kWhereGiven = StdInterfaceFieldUse::WhereGiven;
    static const StdInterfaceLayoutOf<VoucherField, VoucherWrittenField> layout(
        u"凭证", kVoucherFileName, 3,
        {{u"期间", kMonth, kNeeded, WholeNumber},
         {u"凭证日期", kDate, kWhereGiven, Date},
         {u"凭证字", kWord, kWhereGiven, Text},
         {u"凭证号", kNumber, kNeeded, Text},
         {u"摘要", kMemo, kWhereGiven, Text},
         {u"科目代码", kCode, kNeeded, Code},
         {u"货币代码", Written::kCurrency, WholeNumber},
         {u"汇率", Written::kRate, Figure},
         {u"原币金额", kForeign, kNeeded, Figure},
         {u"借方金额", kDebit, kNeeded, Amount},
         {u"贷方金额", kCredit, kNeeded, Amount},
         {u"数量", kQuantity, kNeeded, Figure},
         {u"单价", Written::kPrice, Figure},
         {u"制单人", Written::kPreparer, Text},
         {u"审核人", Written::kReviewer, Text},
         {u"过帐人", Written::kPoster, Text},
         {u"附单据数", kAttachments, kWhereGiven, WholeNumber},
         {u"是否已过账", kPosted, kWhereGiven, Flag}});
    return layout;
}

// The fields the balance import reads: the year, the month, the code and the six triples
// (foreign amount, home amount, quantity) of period debit, period credit, ending debit, ending
// credit, opening debit and opening credit, in the order of the file.
enum class BalanceField {
    kYear,
    kMonth,
    kCode,
    kForeignPeriodDebit,
    kHomePeriodDebit,
    kQuantityPeriodDebit,
    kForeignPeriodCredit,
    kHomePeriodCredit,
    kQuantityPeriodCredit,
    kForeignEndDebit,
    kHomeEndDebit,
    kQuantityEndDebit,
    kForeignEndCredit,
    kHomeEndCredit,
    kQuantityEndCredit,
    kForeignOpeningDebit,
    kHomeOpeningDebit,
    kQuantityOpeningDebit,
    kForeignOpeningCredit,
    kHomeOpeningCredit,
    kQuantityOpeningCredit,
    kCount
};
constexpr int kBalanceFigures = int(BalanceField::kCount) - int(BalanceField::kForeignPeriodDebit);

// The balance file: twelve lines per account. The month, the code and every figure must have
// their columns (every figure is checked, the openings of month 1 are taken); a file without the
// year is taken as of the open year.
const StdInterfaceLayoutOf<BalanceField>& Balances() {
    using enum BalanceField;
    using enum StdInterfaceFieldKind;
    constexpr StdInterfaceFieldUse kNeeded = StdInterfaceFieldUse::Needed;
    constexpr StdInterfaceFieldUse kWhereGiven = StdInterfaceFieldUse::WhereGiven;
    static const StdInterfaceLayoutOf<BalanceField> layout(
        u"余额", kBalanceFileName, 2,
        {{u"会计年度", kYear, kWhereGiven, WholeNumber},
         {u"会计期间", kMonth, kNeeded, WholeNumber},
         {u"科目代码", kCode, kNeeded, Code},
         {u"货币代码"},
         {u"原币本期借方发生额", kForeignPeriodDebit, kNeeded, Figure},
         {u"本位币本期借方发生额", kHomePeriodDebit, kNeeded, Amount},
         {u"本期借方数量", kQuantityPeriodDebit, kNeeded, Figure},
         {u"原币本期贷方发生额", kForeignPeriodCredit, kNeeded, Figure},
         {u"本位币本期贷方发生额", kHomePeriodCredit, kNeeded, Amount},
         {u"本期贷方数量", kQuantityPeriodCredit, kNeeded, Figure},
         {u"原币期末借方余额", kForeignEndDebit, kNeeded, Figure},
         {u"本位币期末借方余额", kHomeEndDebit, kNeeded, Amount},
         {u"期末借方数量", kQuantityEndDebit, kNeeded, Figure},
         {u"原币期末贷方余额", kForeignEndCredit, kNeeded, Figure},
         {u"本位币期末贷方余额", kHomeEndCredit, kNeeded, Amount},
         {u"期末贷方数量", kQuantityEndCredit, kNeeded, Figure},
         {u"原币期初借方余额", kForeignOpeningDebit, kNeeded, Figure},
         {u"本位币期初借方余额", kHomeOpeningDebit, kNeeded, Amount},
         {u"期初借方数量", kQuantityOpeningDebit, kNeeded, Figure},
         {u"原币期初贷方余额", kForeignOpeningCredit, kNeeded, Figure},
         {u"本位币期初贷方余额", kHomeOpeningCredit, kNeeded, Amount},
         {u"期初贷方数量", kQuantityOpeningCredit, kNeeded, Figure}});
    return layout;
}

// The section's name line and its data file's name.
QString SectionHead(const StdInterfaceLayout& layout) {
    return QStringLiteral("[%1]\n文件名=%2\n").arg(layout.Section(), layout.DataFile());
}

QString TwoDigitMonth(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

// The kind (FZ) and attribute (FZN) of the accounts lines name, read once per account.
class AccountKinds {
public:
    explicit AccountKinds(Database& database)
        : m_query(database, QStringLiteral("Select FZ,Rtrim(FZN) From Subt Where KNO=?")) {}
    const std::pair<QString, QString>& Of(const QString& code) {
        auto found = m_kinds.find(code);
        if (found != m_kinds.end()) return found->second;
        m_query.BindText(1, code);
        std::pair<QString, QString> kind;
        if (m_query.Step()) kind = {m_query.GetText(0), m_query.GetText(1)};
        m_query.Reset();
        return m_kinds.emplace(code, kind).first->second;
    }

private:
    PreparedStatement m_query;
    std::map<QString, std::pair<QString, QString>> m_kinds;
};

// A text as the engine compares it: ASCII letters without regard to case.
QString AsciiUpper(QString text) {
    for (QChar& ch : text)
        if (ch >= u'a' && ch <= u'z') ch = QChar(ch.unicode() - 32);
    return text;
}

// The key of a voucher as the engine compares texts.
QString VoucherKey(const QString& month, const QString& word, const QString& number) {
    return AsciiUpper(month + u'\t' + word + u'\t' + number);
}

// A voucher number as ledgers write it: digits, after the letters of a category code, ten bytes
// at most. A sign, a decimal point or an exponent ("-3", "1.5", "1e2") makes a number but no
// voucher number, and a longer one would be cut into another voucher's.
bool IsVoucherNumberText(const QString& text) {
    qsizetype digits = text.size();
    while (digits > 0 && text[digits - 1] >= u'0' && text[digits - 1] <= u'9') --digits;
    if (digits == text.size() || platform::io::GbkLength(text) > 10) return false;
    for (qsizetype i = 0; i < digits; ++i)
        if (!text[i].isLetter()) return false;
    return true;
}

// The codes of the chart the account file gave the rebuilt year file.
QSet<QString> ChartCodes(Database& database) {
    QSet<QString> codes;
    PreparedStatement query(database, QStringLiteral("Select Rtrim(KNO) From Subt"));
    while (query.Step()) codes.insert(query.GetText(0));
    return codes;
}

// The account code of a line, which the chart must hold.
QString ReadChartCode(const StdInterfaceFileReader& file, const StdInterfaceLine& line,
                      int position, const std::vector<int>& widths, const QSet<QString>& chart) {
    const QString code = ReadPlainAccountCode(file, line, position, widths);
    if (!chart.contains(code))
        file.Refuse(line, position, QStringLiteral("所指的科目不在会计科目中"));
    return code;
}

// A voucher file without a voucher is what an export of a year without posted entries writes;
// when the balance file shows entries of the year, the vouchers are missing and nothing is taken.
void RefuseMissingVouchers(const QString& description, const QString& folder,
                           const QString& voucherFileName) {
    using enum BalanceField;
    const StdInterfaceSectionCheck check(description, folder, Balances().Section());
    if (!check.Exists()) return;
    const StdInterfaceColumnsOf<BalanceField> at = check.Columns(Balances());
    const QString path = StdInterfaceDataFile(check.Section(), folder);
    if (path.isEmpty()) return;
    StdInterfaceFileReader file(path, at.Names());
    file.Read([&](const StdInterfaceLine& line) {
        for (BalanceField field : {kHomePeriodDebit, kHomePeriodCredit}) {
            if (file.Amount(line, at[field], Balances().Decimals(field)) == 0) continue;
            throw StdInterfaceFault(
                QStringLiteral("标准接口文件“%1”中没有凭证，而“%2”第%3行的字段“%4”有发生额，"
                               "不能导入！")
                    .arg(voucherFileName, file.Name(), QString::number(line.number),
                         file.FieldName(at[field])));
        }
    });
}

// A line of the voucher file as it is stored.
struct VoucherLine {
    QString tt, date, word, number, memo, code;
    QString longWord;  // the word as written when it is cut to the ten bytes stored
    qint32 side = 1;
    double amount = 0;
    double extra = 0;
    qint32 attachments = 0;
    bool posted = false;
};

// What the import keeps of a voucher between its two readings of the file: the date, state,
// attachment count and word its first stored line gave it, which every later line must repeat, its
// lines and the sums of their amounts, and the number it is stored under. The first line's texts
// are read again for a refusal that shows them.
struct VoucherSoFar {
    int firstLine = 0;  // its number in the file
    int date = 0;       // its eight digits (yyyymmdd) as a number; 0 without a date field
    bool posted = false;
    qint32 attachments = 0;
    QString longWord;  // its word as written when longer than the ten bytes stored
    qint32 lines = 0;
    VoucherCents cents;
    qint32 number = 0;  // 1 upwards in its month
    qint32 stored = 0;  // lines stored so far, the number of the last one
};

// A voucher has one date, state, attachment count and word: a line that differs in one of them
// from the voucher's first.
[[noreturn]] void RefuseOtherThanFirst(StdInterfaceFileReader& file, const StdInterfaceLine& line,
                                       int position, const VoucherSoFar& voucher) {
    file.Refuse(
        line, position,
        QStringLiteral("与同一凭证第%1行的“%2”不同")
            .arg(QString::number(voucher.firstLine), file.ReadText(voucher.firstLine, position)));
}

// The most vouchers a month holds: their numbers are four digits, 0001 to 9999, as the program
// numbers the vouchers of a year file without categories, and never wraps to 0000.
constexpr size_t kMaxMonthVouchers = 9999;

// Each month's vouchers numbered 1 upwards in the order in which the engine compares their words,
// then their numbers, as texts (a number "10" comes before "2"). A month with more vouchers than
// numbers is refused at the first voucher without one: two vouchers under one number would be
// found, reviewed and deleted as one.
void NumberVouchers(QHash<QString, VoucherSoFar>& vouchers, StdInterfaceFileReader& file,
                    int numberPosition) {
    struct Sorted {
        QByteArray word, number;  // as the engine's collation reads them
        VoucherSoFar* voucher;
    };
    std::map<QString, std::vector<Sorted>> months;
    for (auto it = vouchers.begin(); it != vouchers.end(); ++it) {
        const QStringList parts = it.key().split(u'\t');  // month, word, number (VoucherKey)
        months[parts[0]].push_back({parts[1].toUtf8(), parts[2].toUtf8(), &it.value()});
    }
    const auto compare = [](const QByteArray& a, const QByteArray& b) {
        return platform::db::CompareText(
            reinterpret_cast<const platform::db::utf8::Byte*>(a.data()), int(a.size()),
            reinterpret_cast<const platform::db::utf8::Byte*>(b.data()), int(b.size()));
    };
    for (auto& [month, sorted] : months) {
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
            const int words = compare(a.word, b.word);
            return words != 0 ? words < 0 : compare(a.number, b.number) < 0;
        });
        if (sorted.size() > kMaxMonthVouchers) {
            const int line = sorted[kMaxMonthVouchers].voucher->firstLine;
            throw StdInterfaceFault(
                file.Name(), line, file.FieldName(numberPosition),
                QStringLiteral("所在的凭证是期间%1的第%2张凭证，一个期间至多%3张凭证（凭证号为"
                               "4位数字）")
                    .arg(TextToInt(month))
                    .arg(kMaxMonthVouchers + 1)
                    .arg(kMaxMonthVouchers),
                file.ReadText(line, numberPosition));
        }
        for (size_t k = 0; k < sorted.size(); ++k) sorted[k].voucher->number = qint32(k + 1);
    }
}

void ImportVoucherFile(const QString& description, const QString& folder, Database& database) {
    using enum VoucherField;
    const StdInterfaceSectionCheck section(description, folder, Vouchers().Section());
    if (!section.Exists()) return;
    const StdInterfaceColumnsOf<VoucherField> at = section.Columns(Vouchers());
    const QString fileName = GetIniValue(section.Section(), QStringLiteral("文件名"), 0).trimmed();
    if (fileName.isEmpty()) return;
    std::vector<int> widths;
    if (ReadAccountCodeStructure(description, widths) < 1) return;
    const QString path = StdInterfaceDataFile(section.Section(), folder);
    StdInterfaceFileReader file(path, at.Names());

    // Reads and checks the fields of a line into `line`; FALSE for a line without amount and
    // quantity, which is passed over.
    const QSet<QString> chart = ChartCodes(database);
    VoucherLine line;
    const auto read = [&](const StdInterfaceLine& fields) {
        line.tt = TwoDigitMonth(
            file.Integer(fields, at[kMonth], 1, 12, QStringLiteral("不是1至12的期间")));
        line.date = file.Date(fields, at[kDate]);
        const QString word = file.Text(fields, at[kWord]);
        line.word = platform::io::GbkLeft(word, 10);
        line.longWord = line.word.size() == word.size() ? QString() : word;
        line.number = file.Text(fields, at[kNumber]);
        if (line.number.isEmpty()) file.Refuse(fields, at[kNumber], QStringLiteral("为空"));
        if (!IsVoucherNumberText(line.number))
            file.Refuse(fields, at[kNumber],
                        QStringLiteral("不是凭证号（类别字后跟数字，至多10个字节）"));
        line.memo = platform::io::GbkLeft(file.Text(fields, at[kMemo]), 40);
        line.code = ReadChartCode(file, fields, at[kCode], widths, chart);
        const double foreign = file.Amount(fields, at[kForeign], Vouchers().Decimals(kForeign));
        const double debit = file.Amount(fields, at[kDebit], Vouchers().Decimals(kDebit));
        const double credit = file.Amount(fields, at[kCredit], Vouchers().Decimals(kCredit));
        const double quantity = file.Amount(fields, at[kQuantity], Vouchers().Decimals(kQuantity));
        const bool isCredit = std::fabs(credit) > 0.00001;
        line.side = isCredit ? -1 : 1;
        line.amount = isCredit ? credit : debit;
        // Quantities and foreign amounts are stored unsigned like the amounts, the side
        // telling debit from credit, as this ledger's own lines and export have them.
        line.extra = std::fabs(quantity) < 0.0000001 ? foreign : quantity;
        line.attachments = file.Integer(fields, at[kAttachments], 0, 999999,
                                        QStringLiteral("不是附单据的张数"), true);
        const QString postedText = file.Text(fields, at[kPosted]);
        if (!IsNumberText(postedText)) file.Refuse(fields, at[kPosted], QStringLiteral("不是数字"));
        line.posted = at[kPosted] < 0 || TextToDouble(postedText) != 0;
        return std::fabs(line.amount) >= 0.00001 || std::fabs(line.extra) >= 0.0000001;
    };

    // The file is read twice, a file of any length in the memory of its vouchers: first every
    // line is checked and every posted voucher found balanced, then the lines are stored.
    QHash<QString, VoucherSoFar> vouchers;
    const auto check = [&](const StdInterfaceLine& fields) {
        if (!read(fields)) return;
        // The first stored line gives its voucher what a voucher has once; every line of a
        // voucher carries the voucher's, so a later line that says otherwise is of a second
        // voucher under the same month, word and number, and is refused.
        VoucherSoFar& voucher = vouchers[VoucherKey(line.tt, line.word, line.number)];
        if (voucher.lines == 0) {
            voucher.firstLine = fields.number;
            voucher.date = line.date.toInt();
            voucher.posted = line.posted;
            voucher.attachments = line.attachments;
            voucher.longWord = line.longWord;
        }
        if (line.date.toInt() != voucher.date)
            RefuseOtherThanFirst(file, fields, at[kDate], voucher);
        if (line.posted != voucher.posted) RefuseOtherThanFirst(file, fields, at[kPosted], voucher);
        if (line.attachments != voucher.attachments)
            RefuseOtherThanFirst(file, fields, at[kAttachments], voucher);
        if (AsciiUpper(line.longWord) != AsciiUpper(voucher.longWord))
            RefuseOtherThanFirst(file, fields, at[kWord], voucher);
        voucher.cents.Add(line.side, line.amount);
        ++voucher.lines;
    };
    file.Read(check);
    // Of the posted vouchers out of balance, the one of the first key is refused.
    auto unbalanced = vouchers.cend();
    for (auto it = vouchers.cbegin(); it != vouchers.cend(); ++it) {
        if (it->posted && !it->cents.Balanced() &&
            (unbalanced == vouchers.cend() || it.key() < unbalanced.key()))
            unbalanced = it;
    }
    if (unbalanced != vouchers.cend()) {
        throw StdInterfaceFault(
            file.Name(), unbalanced->firstLine, file.FieldName(at[kNumber]),
            QStringLiteral("所在的已过账凭证借贷不平衡（借方合计%1，贷方合计%2）")
                .arg(unbalanced->cents.DebitText(), unbalanced->cents.CreditText()),
            file.ReadText(unbalanced->firstLine, at[kNumber]));
    }
    if (vouchers.empty()) RefuseMissingVouchers(description, folder, fileName);
    NumberVouchers(vouchers, file, at[kNumber]);

    PreparedStatement insertLine(
        database, QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                 "Values(?,?,?,?,?,?,?,?,?,?,'102','0','0')"));
    PreparedStatement insertHeader(
        database, QStringLiteral("Insert Into CerDir(T,CER,OPP,OPN,PN,LY,MK,TT,bz) "
                                 "Values(?,?,'102',?,?,'0',?,?,'0')"));
    const auto store = [&](const StdInterfaceLine& fields) {
        if (!read(fields)) return;
        const auto found = vouchers.find(VoucherKey(line.tt, line.word, line.number));
        // A voucher the first reading did not see: the file has changed since, which this
        // reading refuses once it has read the file whole.
        if (found == vouchers.end()) return;
        VoucherSoFar& voucher = found.value();
        QString number;
        IntToZeroPaddedText(voucher.number, number, 4, true);
        const QString state = line.posted ? QStringLiteral("4") : QStringLiteral("0");
        // A voucher's lines are numbered 1..n in the order of the file.
        insertLine.BindText(1, line.date);
        insertLine.BindText(2, number);
        insertLine.BindLong(3, ++voucher.stored);
        insertLine.BindText(4, line.memo);
        insertLine.BindText(5, line.code);
        insertLine.BindLong(6, line.side);
        insertLine.BindDouble(7, TwoDecimals(line.amount).toDouble());
        insertLine.BindDouble(8, SixDecimals(line.extra).toDouble());
        insertLine.BindText(9, state);
        insertLine.BindText(10, line.tt);
        insertLine.Execute();
        if (voucher.stored > 1) return;
        // The first stored line gives its voucher the date, attachments and state; only a
        // posted voucher has a reviewer.
        insertHeader.BindText(1, line.date);
        insertHeader.BindText(2, number);
        insertHeader.BindText(3, line.posted ? QStringLiteral("103") : QString());
        insertHeader.BindLong(4, line.attachments);
        insertHeader.BindText(5, state);
        insertHeader.BindText(6, line.tt);
        insertHeader.Execute();
    };
    if (!vouchers.empty()) file.Read(store);

    // The posted vouchers name reviewer 103, who must be an operator of the year file.
    if (QuerySingleLong(database, QStringLiteral("Select Count(*) From OPR Where OPNO='103'")) == 0)
        database.Execute(QStringLiteral("Insert Into OPR(OPNO,NA,PSD) Values('103','复核员','')"));
}

}  // namespace

QString GetLedgerStdInterfaceIndex(Database& database) {
    std::vector<int> widths;
    const int levels = GetAccountCodeStructure(widths, database);
    QStringList structure;
    for (int width : widths) structure << QString::number(width);
    QString index = SectionHead(AccountLayout());
    index += QStringLiteral("科目级数=%1\n科目结构=%2\n").arg(levels).arg(structure.join(u','));
    index += AccountLayout().FieldLines();
    const StdInterfaceLayout* const sections[] = {&CurrencyLayout(), &Vouchers(), &Balances()};
    for (const StdInterfaceLayout* layout : sections)
        index += SectionHead(*layout) + layout->FieldLines();
    return index;
}

bool ExportVouchers(Database& database, const QString& folder) {
    using enum VoucherField;
    using Written = VoucherWrittenField;
    StdInterfaceWriter file(QDir(folder).filePath(QString::fromUtf16(kVoucherFileName)));
    if (!file.Open()) return false;
    std::vector<int> widths;
    GetAccountCodeStructure(widths, database);
    AccountKinds kinds(database);
    StdInterfaceDataLineOf<VoucherField, VoucherWrittenField> out(Vouchers());
    for (int month = 1; month <= 12; ++month) {
        CVoucherHeaderArray headers;
        ReadVoucherHeaders(QStringLiteral("TT='%1'").arg(TwoDigitMonth(month)), headers, database);
        for (int h = 0; h < headers.GetSize(); ++h) {
            const VoucherHeaderRecord& header = headers[h];
            CVoucherLineArray lines;
            ReadVoucherLines(header.TT, header.CER, lines, database);
            for (int l = 0; l < lines.GetSize(); ++l) {
                const VoucherLineRecord& line = lines[l];
                QString currency;
                double rate = 0, foreign = 0, quantity = 0, price = 0;
                if (std::fabs(line.NU) > 0.0000001) {
                    const auto& [kind, attribute] = kinds.Of(line.KNO);
                    if (kind == u"2") {
                        currency = attribute;
                        rate = line.MY / line.NU;
                        foreign = line.NU;
                    } else if (kind == u"1") {
                        quantity = line.NU;
                        price = line.MY / line.NU;
                    }
                }
                const bool debit = line.F >= 1;
                out.Text(kMonth, header.TT);
                out.Text(kDate, header.T);
                // A category's letter is part of the voucher number; no word is written apart.
                out.Text(kWord, QString());
                out.Text(kNumber, header.CER);
                out.Text(kMemo, line.MRY);
                out.Text(kCode, PlainAccountCode(line.KNO, widths));
                out.Text(Written::kCurrency, currency);
                out.Number(Written::kRate, rate);
                out.Number(kForeign, foreign);
                out.Number(kDebit, debit ? line.MY : 0);
                out.Number(kCredit, debit ? 0 : line.MY);
                out.Number(kQuantity, quantity);
                out.Number(Written::kPrice, price);
                out.Text(Written::kPreparer, header.OPP);
                // The reviewer posts the voucher with the review.
                out.Text(Written::kReviewer, header.OPN);
                out.Text(Written::kPoster, header.OPN);
                out.Text(kAttachments, QString::number(header.PN));
                out.Text(kPosted, QString::number(IsPosted(header.MK) ? 1 : 0));
                file.WriteLine(out.Take());
            }
        }
    }
    return file.Commit();
}

bool ExportBalances(Database& database, const QString& folder, int year) {
    StdInterfaceWriter file(QDir(folder).filePath(QString::fromUtf16(kBalanceFileName)));
    if (!file.Open()) return false;
    std::vector<int> widths;
    GetAccountCodeStructure(widths, database);

    // The posted sums of every account with rows, by month and side (0 debit, 1 credit): the
    // opening rows' amount and quantity, then the entries' amount and quantity. Each account's
    // sums go to it and to every account above it, so that one pass over the rows gives every
    // account its own and its sub-accounts' figures.
    using MonthSums = std::array<std::array<std::array<double, 4>, 2>, 13>;
    std::map<QString, MonthSums> sums;
    {
        PreparedStatement rows(
            database,
            QStringLiteral("Select Rtrim(KNO),TT,F,Sum(iif(%1,MY,0)),Sum(iif(%1,NU,0)),"
                           "Sum(iif(%1,0,MY)),Sum(iif(%1,0,NU)) From P0 Where %2 Group By KNO,TT,F")
                .arg(OpeningRowSql(), PostedSql()));
        while (rows.Step()) {
            const int month = TextToInt(rows.GetText(1));
            if (month < 1 || month > 12) continue;
            const int side = rows.GetLong(2) == 1 ? 0 : 1;
            QString code = rows.GetText(0);
            for (;;) {
                std::array<double, 4>& values = sums[code][month][side];
                for (int k = 0; k < 4; ++k) values[k] += rows.GetDouble(3 + k);
                const qsizetype dash = code.lastIndexOf(u'-');
                if (dash < 0) break;
                code.truncate(dash);
            }
        }
    }

    // The 18 numbers of a month: six triples (foreign amount, home amount, quantity) in the
    // order of the file's fields.
    enum {
        kPeriodDebit = 0,
        kPeriodCredit = 3,
        kEndDebit = 6,
        kEndCredit = 9,
        kOpenDebit = 12,
        kOpenCredit = 15
    };
    PreparedStatement chart(
        database, QStringLiteral("Select Rtrim(KNO),FZ,Rtrim(FZN) From Subt Order By KNO"));
    while (chart.Step()) {
        const QString code = chart.GetText(0);
        const QString kind = chart.GetText(1);
        const bool quantityAccount = kind == u"1";
        const bool foreignAccount = kind == u"2";
        std::array<std::array<double, 18>, 13> months{};
        if (const auto found = sums.find(code); found != sums.end()) {
            for (int month = 1; month <= 12; ++month)
                for (int side = 0; side < 2; ++side) {
                    const std::array<double, 4>& from = found->second[month][side];
                    std::array<double, 18>& values = months[month];
                    const int opening = side == 0 ? kOpenDebit : kOpenCredit;
                    const int period = side == 0 ? kPeriodDebit : kPeriodCredit;
                    values[opening + 1] += from[0];
                    values[period + 1] += from[2];
                    if (quantityAccount) {
                        values[opening + 2] += from[1];
                        values[period + 2] += from[3];
                    } else if (foreignAccount) {
                        values[opening] += from[1];
                        values[period] += from[3];
                    }
                }
        }
        const QString plain = PlainAccountCode(code, widths);
        const QString currency = foreignAccount ? chart.GetText(2) : QString();
        for (int month = 1; month <= 12; ++month) {
            std::array<double, 18>& values = months[month];
            if (month > 1)
                for (int k = 0; k < 3; ++k) {
                    values[kOpenDebit + k] = months[month - 1][kEndDebit + k];
                    values[kOpenCredit + k] = months[month - 1][kEndCredit + k];
                }
            for (int k = 0; k < 3; ++k)
                values[kEndDebit + k] = values[kOpenDebit + k] - values[kOpenCredit + k] +
                                        values[kPeriodDebit + k] - values[kPeriodCredit + k];
            // A balance on the credit side is shown there, positive.
            if (values[kEndDebit + 1] < -0.0001)
                for (int k = 0; k < 3; ++k) {
                    values[kEndCredit + k] = 0.0 - values[kEndDebit + k];
                    values[kEndDebit + k] = 0;
                }
            QStringList fields = {QString::number(year), QString::number(month), plain, currency};
            // Home amounts to the cent, as the import reads them back; the sums of many lines
            // are not whole cents in binary.
            for (int k = 0; k < kBalanceFigures; ++k) {
                const BalanceField field = BalanceField(int(BalanceField::kForeignPeriodDebit) + k);
                fields << (Balances().Decimals(field) == 2 ? TwoDecimals(values[size_t(k)])
                                                           : SixDecimals(values[size_t(k)]));
            }
            file.WriteLine(fields.join(u'\t'));
        }
    }
    return file.Commit();
}

void ImportBalances(const QString& description, const QString& folder, Database& database,
                    int year) {
    using enum BalanceField;
    const StdInterfaceSectionCheck section(description, folder, Balances().Section());
    if (!section.Exists()) return;
    const StdInterfaceColumnsOf<BalanceField> at = section.Columns(Balances());
    const QString path = StdInterfaceDataFile(section.Section(), folder);
    if (path.isEmpty()) return;
    std::vector<int> widths;
    if (ReadAccountCodeStructure(description, widths) < 1) return;
    const QString openingDate = GetBusinessMonthDateText(database, 1, false);
    StdInterfaceFileReader file(path, at.Names());

    // Every line is checked, whatever its year and month, before the first row is written.
    struct Opening {
        QString code;
        qint32 side = 1;
        double amount = 0;
        double extra = 0;
    };
    std::vector<Opening> openings;
    // An account has one opening: a second line of it would replace the first, and lines one
    // per currency cannot be added up into an account of one currency. The line of each code.
    QHash<QString, int> openingLine;
    const QSet<QString> chart = ChartCodes(database);
    file.Read([&](const StdInterfaceLine& line) {
        const int lineYear =
            file.Integer(line, at[kYear], 0, 9999, QStringLiteral("不是会计年度"), false, year);
        const int month =
            file.Integer(line, at[kMonth], 1, 12, QStringLiteral("不是1至12的会计期间"));
        const QString code = ReadChartCode(file, line, at[kCode], widths, chart);
        std::array<double, size_t(kCount)> numbers{};
        for (int f = int(kForeignPeriodDebit); f < int(kCount); ++f) {
            const BalanceField field = BalanceField(f);
            numbers[size_t(f)] = file.Amount(line, at[field], Balances().Decimals(field));
        }
        // Only the year's opening balances, the lines of month 1, are taken.
        if (lineYear != year || month != 1) return;
        if (const auto first = openingLine.constFind(code); first != openingLine.cend()) {
            file.Refuse(line, at[kCode],
                        QStringLiteral("与第%1行是同一科目的期初余额（一个科目只能有一行）")
                            .arg(first.value()));
        }
        openingLine.insert(code, line.number);
        const auto figure = [&numbers](BalanceField field) { return numbers[size_t(field)]; };
        const double balance = figure(kHomeOpeningDebit) - figure(kHomeOpeningCredit);
        Opening opening;
        opening.code = code;
        opening.side = balance < -0.00001 ? -1 : 1;
        opening.amount = opening.side * balance;
        opening.extra =
            opening.side * (figure(kQuantityOpeningDebit) - figure(kQuantityOpeningCredit));
        if (std::fabs(opening.extra) < 0.0000001)
            opening.extra =
                opening.side * (figure(kForeignOpeningDebit) - figure(kForeignOpeningCredit));
        openings.push_back(opening);
    });

    // Rows on accounts that have sub-accounts count nowhere. Such an account's code is what comes
    // before a "-" of another code of the chart ("1002" of "1002-01"): one pass over the chart
    // instead of matching every row against every account, which took seconds at any size.
    QSet<QString> parents;
    for (const QString& code : chart)
        for (qsizetype dash = code.indexOf(u'-'); dash > 0; dash = code.indexOf(u'-', dash + 1))
            parents.insert(code.left(dash));

    platform::db::Transaction transaction(database);
    {
        PreparedStatement remove(database, QStringLiteral("Delete From P0 Where KNO=?"));
        PreparedStatement insert(
            database, QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                     "Values(?,'',0,'年初余额',?,?,?,?,'4','01','102','0','0')"));
        for (const Opening& opening : openings) {
            remove.BindText(1, opening.code);
            remove.Execute();
            if (std::fabs(opening.amount) < 0.00001 && std::fabs(opening.extra) < 0.0000001)
                continue;
            insert.BindText(1, openingDate);
            insert.BindText(2, opening.code);
            insert.BindLong(3, opening.side);
            insert.BindDouble(4, TwoDecimals(opening.amount).toDouble());
            insert.BindDouble(5, SixDecimals(opening.extra).toDouble());
            insert.Execute();
        }
        for (const QString& code : parents) {
            remove.BindText(1, code);
            remove.Execute();
        }
    }
    database.Execute(QStringLiteral("Delete From P0 Where KNO Not In (Select KNO From Subt)"));
    transaction.Commit();
}

void ImportVouchers(const QString& description, const QString& folder, Database& database) {
    platform::db::Transaction transaction(database);
    ImportVoucherFile(description, folder, database);
    transaction.Commit();
}

QString ExportLedgerStdInterface(Database& database, const QString& folder, int year) {
    const auto path = [&folder](const char16_t* name) {
        return QDir(folder).filePath(QString::fromUtf16(name));
    };
    if (!ExportAccountFile(database, folder)) return path(kAccountFileName);
    if (!ExportCurrencies(database, folder)) return path(kCurrencyFileName);
    if (!ExportVouchers(database, folder)) return path(kVoucherFileName);
    if (!ExportBalances(database, folder, year)) return path(kBalanceFileName);
    return QString();
}

void ImportLedgerStdInterface(const QString& description, const QString& folder, Database& database,
                              int year) {
    // What the check before the question refuses is refused here too, before any file is read:
    // a file taken away while the user was asked would otherwise leave its section passed over.
    CheckLedgerStdInterface(description, folder);
    {
        platform::db::Transaction transaction(database);
        ImportCurrencies(description, database, folder);
        transaction.Commit();
    }
    ImportAccountFile(description, folder, database);
    ImportBalances(description, folder, database, year);
    ImportVouchers(description, folder, database);
}

namespace {

// A section of the data files whose account codes are read by the code structure.
void CheckCodedSection(const QString& description, const QString& folder,
                       const StdInterfaceLayout& layout) {
    const StdInterfaceSectionCheck check(description, folder, layout.Section());
    check.RequireNoDataWithout({layout.DataFile()});
    if (!check.Exists()) return;
    check.ResolveColumns(layout);
    RequireAccountCodeStructure(description, check, check.RequireDataFile());
}

}  // namespace

void CheckLedgerStdInterface(const QString& description, const QString& folder) {
    CheckCurrencySection(description, folder);
    CheckAccountSection(description, folder);
    // The vouchers first: an index cut short before them is named by the file it leaves out.
    CheckCodedSection(description, folder, Vouchers());
    CheckCodedSection(description, folder, Balances());
}
