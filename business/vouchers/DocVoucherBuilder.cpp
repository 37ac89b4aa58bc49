/*
 * Turns chosen documents, or one month's cost rows, of the business data file into ledger voucher
 * lines. Both build methods take the same path: StartBuild, the source key, a check of the source
 * numbers, the rows read into items, then BuildLines. There AddLines runs for each category the
 * kind books and sorts the items onto relation rows, CheckCovered ends the build if an amount
 * found no row, and FinishLines and KeepQuantitiesOfQuantityAccounts tidy the lines. The source
 * key must be set before the Load methods run, because they take the document numbers from it.
 */
#include "business/vouchers/DocVoucherBuilder.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

#include "business/documents/DataFileNumber.h"
#include "business/documents/GoodsDocuments.h"
#include "business/documents/Settlements.h"
#include "business/generator/VoucherGenerator.h"
#include "business/vouchers/SourceNumbers.h"
#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/HeldRead.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "platform/io/Clock.h"

using platform::db::Database;
using platform::db::QuoteText;
using Item = CDocVoucherBuilder::SourceItem;

namespace {

// Amounts up to this size count as none, both for unmatched items in AddLines and for the lines
// FinishLines drops, since sums of doubles may miss 0 slightly.
constexpr double kEmptyAmount = 0.00001;
constexpr int kDataSet = 0;
const QString kCodeSeparator = QStringLiteral("-");

// The value goes to LoadRelations as the category number, so renumbering would book items through
// the relation rows of another category.
enum Category {
    kStock = 0,
    kSalesIncome = 1,
    kSalesCost = 2,
    kIssueCost = 3,
    kInputTax = 4,
    kOutputTax = 5,
    kPayables = 6,
    kReceivables = 7,
    kCash = 8,
    kRetailStock = 9,
    kPriceDifference = 10,
};

bool Within(const QString& code, const QString& relationCode) {
    return IsCodeWithin(code, relationCode, kCodeSeparator) != 0;
}

// Whether the relation row (ZWNO, FNO1 .. FNO5) of the category accepts the item.
bool Accepts(int category, const CRelationRow& row, const Item& item) {
    switch (category) {
        case kStock:
            // Stock is tested on two codes and both must fit: value(1) of the row is the
            // warehouse, value(2) the goods.
            return Within(item.goods, row.value(2)) && Within(item.warehouse, row.value(1));
        case kSalesIncome:
        case kSalesCost:
        case kInputTax:
        case kOutputTax:
        // A settlement carries its cash account in the goods field, so cash is tested there too.
        case kCash:
            return Within(item.goods, row.value(1));
        default:  // issue cost, payables, receivables, retail stock, price difference
            return Within(item.party, row.value(1));
    }
}

// The codes of the item the category tests, as the uncovered list names them.
QString TestedCodes(int category, const Item& item) {
    // The grouping must follow Accepts, or a refusal would name codes that were not tested.
    // Warehouse W1 and goods G5 give "W1/G5".
    switch (category) {
        case kStock:
            return item.warehouse + QLatin1Char('/') + item.goods;
        case kSalesIncome:
        case kSalesCost:
        case kInputTax:
        case kOutputTax:
        case kCash:
            return item.goods;
        default:
            return item.party;
    }
}

// The settings a purchase and a sale read: CsN 2 and 3 say whether tax is kept apart, 6 and 7
// whether payables and receivables include it.
bool PurchaseTaxApart(const DataFileSettingsInfo& s) {
    return s.m_options[2] == 0;
}
bool SalesTaxApart(const DataFileSettingsInfo& s) {
    return s.m_options[3] == 0;
}

double My(const Item& item, const DataFileSettingsInfo&) {
    return item.my;
}
double Mys(const Item& item, const DataFileSettingsInfo&) {
    return item.mys;
}
double Tax(const Item& item, const DataFileSettingsInfo&) {
    return item.tax;
}
// With a cost of 80 and a selling value of 120 the margin is 40, so a transfer's 120 on side 1
// meets 80 + 40 on side -1.
double Margin(const Item& item, const DataFileSettingsInfo&) {
    return item.mys - item.my;
}
// Tax is added only when it is kept apart (option 2 is 0) and option 7 is not 0: my 100 and tax 13
// then give 113, otherwise 100.
double Payable(const Item& item, const DataFileSettingsInfo& s) {
    return item.my + (PurchaseTaxApart(s) && s.m_options[7] != 0 ? item.tax : 0.0);
}
// Works like Payable, but from the selling amount and with options 3 and 6.
double Receivable(const Item& item, const DataFileSettingsInfo& s) {
    return item.mys + (SalesTaxApart(s) && s.m_options[6] != 0 ? item.tax : 0.0);
}

}  // namespace

CDocVoucherBuilder::CDocVoucherBuilder(CVoucherGenerator* generator, Database* database, int year)
    : m_generator(generator), m_database(database), m_year(year) {}

int CDocVoucherBuilder::Refuse(const QString& text) {
    m_refusal = text;
    return 0;
}

QStringList CDocVoucherBuilder::SourceNumbers() const {
    // A shorter rest is ignored.
    QStringList numbers;
    for (int i = 0; i + 6 <= m_sSourceKey.size(); i += 6) numbers << m_sSourceKey.mid(i, 6);
    return numbers;
}

// Kinds 1 and 6 both read type 1 of P3: kind 1 books the cost of the sales, kind 6 their income.
// Kinds 7 and 8 give 0 and 1 again, but as types in MoneySheet, so a mode means nothing without
// its kind.
int CDocVoucherBuilder::ModeOfKind(int kind) {
    static const int kModes[] = {0, 1, 2, 3, 4, 5, 1, 0, 1};
    return kind >= 0 && kind < 9 ? kModes[kind] : -1;
}

// The month is the number of month starts (CS=4) not later than the date. If 20240101, 20240201
// and 20240301 are the starts up to 20240315, the answer is 3.
int CDocVoucherBuilder::MonthOfDate(const QString& date) {
    const qint32 n = QuerySingleLong(
        *m_database,
        QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Trim(CsVal)<='%1'")
            .arg(QuoteText(date)));
    // The thirteenth value closes the year instead of starting a month: a date equal to it still
    // belongs to month 12, a later one gives 13.
    if (n < 13) return n;
    return QuerySingleLong(*m_database,
                           QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And "
                                          "Trim(CsVal)='%1'")
                               .arg(QuoteText(date))) == 1
               ? 12
               : 13;
}

void CDocVoucherBuilder::StartBuild() {
    // A refused build leaves no lines of an earlier one behind.
    m_refusal.clear();
    m_lines.RemoveAll();
}

int CDocVoucherBuilder::BuildFromDocuments(int kind, const QStringList& numbers) {
    StartBuild();
    const bool goods = kind == 0 || kind == 5 || kind == 6;
    // Such a kind gives 0 with an empty refusal, as StartBuild has just cleared it.
    if (!goods && kind != 7 && kind != 8) return 0;
    // The numbers travel joined as the source key and are split by six characters again: a
    // number of another length would name other documents.
    for (const QString& number : numbers) {
        if (number.size() != 6)
            return Refuse(QStringLiteral("单据号“") + number +
                          QStringLiteral("”不是6位，不能生成凭证！"));
    }
    // The Load methods below split this key again, so it has to be set first. An empty list gives
    // no items and in the end a 1 without lines.
    m_sSourceKey = numbers.join(QString());
    QList<Item> items;
    {
        // The numbers are looked at and read in one state of the file.
        platform::db::HeldRead held(*m_database);
        const int type = ModeOfKind(kind);
        const QList<SourceNumberColumn> columns =
            goods ? GoodsLineNumbers(kind) : SettlementLineNumbers();
        for (const QString& number : numbers) {
            const SourceRows rows =
                goods ? GoodsDocumentRows(type, number) : SettlementRows(type, number);
            const QString refusal = SourceNumbersRefusal(*m_database, columns, rows);
            if (!refusal.isEmpty()) return Refuse(refusal);
        }
        if (goods) {
            CGoodsDocLineArray lines;
            LoadGoodsDocLines(kind, lines);
            // The values fill SourceItem in the order of its fields, so the two must be changed
            // together.
            for (const GoodsDocLineRecord& line : lines)
                items.append(
                    {line.KNo, line.CNo, line.FNO, line.F, line.My, line.Mys, line.Tax, line.Nu});
        } else {
            CSettlementLineArray lines;
            LoadSettlementLines(kind, lines);
            for (const SettlementLineRecord& line : lines)
                items.append({line.KNo, QString(), line.FNo, line.F, line.My, 0, 0, 0});
        }
    }
    return BuildLines(kind, items);
}

void CDocVoucherBuilder::LoadGoodsDocLines(int kind, CGoodsDocLineArray& lines) {
    lines.clear();
    for (const QString& number : SourceNumbers()) {
        CGoodsDocLineArray document;
        SelectGoodsDocLines(ModeOfKind(kind), number, document, *m_database);
        lines += document;
    }
}

void CDocVoucherBuilder::LoadSettlementLines(int kind, CSettlementLineArray& lines) {
    lines.clear();
    for (const QString& number : SourceNumbers()) {
        // The call below needs its leading ::, because inside the class the bare name means this
        // method.
        CSettlementLineArray document;
        ::LoadSettlementLines(ModeOfKind(kind), number, document, *m_database);
        lines += document;
    }
}

int CDocVoucherBuilder::BuildFromCostMonth(int kind, int month) {
    StartBuild();
    if (kind < 1 || kind > 4 || month < 1 || month > 12) return 0;
    m_sSourceKey = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const int type = ModeOfKind(kind);
    QList<Item> items;
    {
        platform::db::HeldRead held(*m_database);
        const QString refusal = SourceNumbersRefusal(*m_database, CostRowNumbers(kind),
                                                     CostMonthRows(type, m_sSourceKey));
        if (!refusal.isEmpty()) return Refuse(refusal);
        // Each DataFileNumberColumns takes two result columns, so after the four plain ones MY
        // starts at 4, MYS at 6 and NU at 8. A column added to the select moves these indexes.
        platform::db::PreparedStatement rows(
            *m_database, QStringLiteral("Select Trim(KNO),Trim(CNO),Trim(FNO),F,%1,%2,%3 From P3 "
                                        "Where PTT=? And Yw=?")
                             .arg(DataFileNumberColumns(QStringLiteral("MY")),
                                  DataFileNumberColumns(QStringLiteral("MYS")),
                                  DataFileNumberColumns(QStringLiteral("NU"))));
        rows.BindText(1, m_sSourceKey);
        rows.BindText(2, QString::number(type));
        while (rows.Step())
            items.append({rows.GetText(0), rows.GetText(1), rows.GetText(2), rows.GetLong(3),
                          ReadDataFileNumber(rows, 4).value, ReadDataFileNumber(rows, 6).value, 0,
                          ReadDataFileNumber(rows, 8).value});
    }
    // Without this an empty month would end in a 1 without lines, as an empty list of documents
    // does.
    if (items.isEmpty()) return Refuse(QStringLiteral("本月无此类存货单据!"));
    return BuildLines(kind, items);
}

QString CDocVoucherBuilder::DefaultMonth() {
    const QDate today = platform::io::Today();
    // Today's month and day are put into the session's year: on 5 March with year 2023 the date
    // asked for is 20230305.
    const int month =
        MonthOfDate(QString::number(m_year * 10000 + today.month() * 100 + today.day()));
    return month >= 2 && month <= 12 ? QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("01");
}

int CDocVoucherBuilder::BuildLines(int kind, const QList<Item>& items) {
    // Read anew for each build, since the tax options decide below whether a tax line is added and
    // what payables and receivables hold.
    m_settings.Load(*m_database, m_year, m_yearFileCheck);
    m_lines.RemoveAll();
    m_uncovered.clear();
    // A purchase of 100 with tax 13, the tax kept apart and included in payables, gives 100 and 13
    // on side 1 against 113 on side -1.
    switch (kind) {
        case 0:
            AddLines(items, 1, kStock, QStringLiteral("购进"), My, false);
            if (PurchaseTaxApart(m_settings))
                AddLines(items, 1, kInputTax, QStringLiteral("进项税"), Tax, false);
            AddLines(items, -1, kPayables, QStringLiteral("应付购货款"), Payable, false);
            break;
        case 1:
            AddLines(items, 1, kSalesCost, QStringLiteral("销售成本"), My, false);
            AddLines(items, -1, kStock, QStringLiteral("销售成本"), My, false);
            break;
        case 2:
            AddLines(items, 1, kRetailStock, QStringLiteral("内部调拨转入"), Mys, false);
            AddLines(items, -1, kStock, QStringLiteral("内部调拨转出"), My, false);
            AddLines(items, -1, kPriceDifference, QStringLiteral("进销差价"), Margin, false);
            break;
        case 3:
            AddLines(items, 1, kIssueCost, QStringLiteral("领用存货成本"), My, false);
            AddLines(items, -1, kStock, QStringLiteral("领用存货成本"), My, false);
            break;
        case 4:
            // The filter sends items with F 1 to the first call and those with F -1 to the second.
            // Without it each item would stand on both sides.
            AddLines(items, 1, kStock, QStringLiteral("移库存货成本"), My, true);
            AddLines(items, -1, kStock, QStringLiteral("移库存货成本"), My, true);
            break;
        case 5:
            AddLines(items, 1, kStock, QStringLiteral("处理存货损溢"), My, true);
            AddLines(items, -1, kStock, QStringLiteral("处理存货损溢"), My, true);
            break;
        case 6:
            AddLines(items, 1, kReceivables, QStringLiteral("应收销货款"), Receivable, false);
            AddLines(items, -1, kSalesIncome, QStringLiteral("销售收入"), Mys, false);
            if (SalesTaxApart(m_settings))
                AddLines(items, -1, kOutputTax, QStringLiteral("销项税"), Tax, false);
            break;
        case 7:
            AddLines(items, 1, kPayables, QStringLiteral("付货款"), My, false);
            AddLines(items, -1, kCash, QStringLiteral("付货款"), My, false);
            break;
        case 8:
            AddLines(items, 1, kCash, QStringLiteral("收货款"), My, false);
            AddLines(items, -1, kReceivables, QStringLiteral("收货款"), My, false);
            break;
        default:
            return 0;
    }
    // Checked after the last category, so that one refusal lists the uncovered codes of all
    // categories of the kind.
    if (!CheckCovered()) {
        m_lines.RemoveAll();
        return 0;
    }
    FinishLines();
    KeepQuantitiesOfQuantityAccounts();
    return 1;
}

void CDocVoucherBuilder::AddLines(const QList<Item>& items, int side, int category,
                                  const QString& memo, Amount amount, bool sideFilter) {
    CRelationRowArray rows;
    // Without a generator there are no relation rows, so an item with an amount stays uncovered
    // and the build is refused.
    if (m_generator) m_generator->LoadRelations(kDataSet, category, rows);
    QList<VoucherLineRecord> working;
    for (const CRelationRow& row : rows) {
        VoucherLineRecord line;
        line.KNO = row.value(0);
        line.F = side;
        line.MRY = memo;
        working.append(line);
    }
    for (const Item& item : items) {
        if (sideFilter && item.F != side) continue;
        const double value = amount(item, m_settings);
        int accepted = -1;
        // The first accepting row takes the whole item, so the order of the rows decides when
        // several would fit.
        for (int i = 0; i < rows.size() && accepted < 0; ++i)
            if (Accepts(category, rows[i], item)) accepted = i;
        if (accepted >= 0) {
            working[accepted].MY += value;
            working[accepted].NU += item.nu;
        } else if (std::fabs(value) > kEmptyAmount) {
            // An unmatched item of amount 0, such as a line without tax, does not get here: it
            // books nothing and needs no relation.
            const QString codes = TestedCodes(category, item);
            if (!m_uncovered.contains(codes)) m_uncovered << codes;
        }
    }
    // Rows that took no item are passed on too, and FinishLines drops them.
    for (const VoucherLineRecord& line : working) m_lines.Add(line);
}

bool CDocVoucherBuilder::CheckCovered() {
    if (m_uncovered.isEmpty()) return true;
    QString text = QStringLiteral("数据源文件“%1”中的下列数据项：\n\n\t")
                       .arg(QFileInfo(m_database->Name()).fileName());
    for (int i = 0; i < m_uncovered.size() && i < 10; ++i)
        text += QLatin1Char(' ') + m_uncovered[i] + QStringLiteral("\n\t");
    if (m_uncovered.size() > 10) text += QStringLiteral("…………\n\t");
    text += QStringLiteral("\n\t没有包含在关联表内！");
    Refuse(text);
    return false;
}

void CDocVoucherBuilder::FinishLines() {
    // Runs from the end because RemoveAt moves later lines down; going forward would skip the line
    // after each removed one.
    for (int i = m_lines.GetSize() - 1; i >= 0; --i)
        if (std::fabs(m_lines[i].MY) <= kEmptyAmount) m_lines.RemoveAt(i);
    for (int i = 0; i < m_lines.GetSize(); ++i) {
        // The first line keeps its place and memo and takes in the later ones: account A with 100
        // and 50 on side 1 becomes one line of 150, while A on side -1 stays apart.
        for (int j = m_lines.GetSize() - 1; j > i; --j) {
            if (m_lines[j].KNO != m_lines[i].KNO || m_lines[j].F != m_lines[i].F) continue;
            m_lines[i].MY += m_lines[j].MY;
            m_lines[i].NU += m_lines[j].NU;
            m_lines.RemoveAt(j);
        }
    }
}

void CDocVoucherBuilder::KeepQuantitiesOfQuantityAccounts() {
    // The accounts are looked up in the year data file, not the business data file. Without it no
    // account counts as keeping quantities and each NU becomes 0.
    platform::db::Database* year = m_generator ? m_generator->GetYearDatabase() : nullptr;
    std::optional<platform::db::PreparedStatement> kind;
    if (year) kind.emplace(*year, QStringLiteral("Select Trim(FZ) From SUBT Where KNO=?"));
    for (int i = 0; i < m_lines.GetSize(); ++i) {
        VoucherLineRecord& line = m_lines[i];
        if (line.NU == 0) continue;
        bool keepsQuantities = false;
        if (kind) {
            kind->BindText(1, line.KNO);
            keepsQuantities = kind->Step() && kind->GetText(0) == u"1";
            kind->Reset();
        }
        // Elsewhere the column holds a foreign amount, or nothing.
        if (!keepsQuantities) line.NU = 0;
    }
}
