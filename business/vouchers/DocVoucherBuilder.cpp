#include "business/vouchers/DocVoucherBuilder.h"

#include <QFileInfo>
#include <cmath>

#include "business/choosers/CostSheetListDlg.h"
#include "business/choosers/GoodsDocListDlg.h"
#include "business/choosers/SettlementListDlg.h"
#include "business/documents/CostSheets.h"
#include "business/documents/GoodsDocuments.h"
#include "business/documents/Settlements.h"
#include "business/generator/VoucherGenerator.h"
#include "core/data/ParamRow.h"
#include "core/data/SingleQueries.h"
#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/io/Clock.h"
#include "shell/app/SystemApp.h"

using platform::db::Database;
using platform::db::QuoteText;
using Item = CDocVoucherBuilder::SourceItem;

namespace {

constexpr double kEmptyAmount = 0.00001;
constexpr int kDataSet = 0;
const QString kCodeSeparator = QStringLiteral("-");
constexpr int kFilterGroup = 9000;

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
            return Within(item.goods, row.value(2)) && Within(item.warehouse, row.value(1));
        case kSalesIncome:
        case kSalesCost:
        case kInputTax:
        case kOutputTax:
        case kCash:
            return Within(item.goods, row.value(1));
        default:  // issue cost, payables, receivables, retail stock, price difference
            return Within(item.party, row.value(1));
    }
}

// The codes of the item the category tests, as the uncovered list names them.
QString TestedCodes(int category, const Item& item) {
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
double Margin(const Item& item, const DataFileSettingsInfo&) {
    return item.mys - item.my;
}
double Payable(const Item& item, const DataFileSettingsInfo& s) {
    return item.my + (PurchaseTaxApart(s) && s.m_options[7] != 0 ? item.tax : 0.0);
}
double Receivable(const Item& item, const DataFileSettingsInfo& s) {
    return item.mys + (SalesTaxApart(s) && s.m_options[6] != 0 ? item.tax : 0.0);
}

// The filters a document chooser last closed with, kept as ordered list `list` of group 9000.
QStringList StoredFilters(const CParamRow& params, int list) {
    CTextArray stored;
    params.ReadOrderedList(kFilterGroup, list, 0, stored);
    QStringList filters;
    for (int i = 0; i < stored.GetSize(); ++i) filters << stored[i];
    return filters;
}

// Shows the chooser; after OK keeps its filters as list `list` and gives the chosen document
// numbers one after another (six characters each). False when the chooser was cancelled.
template <class Chooser>
bool ChooseDocuments(Chooser& chooser, const CParamRow& params, int list, Database* database,
                     QString& chosen) {
    if (chooser.DoModal() != platform::app::IDOK) return false;
    CTextArray filters;
    for (const QString& text : chooser.GetFilters()) filters.Add(text);
    params.DeleteOrderedList(kFilterGroup, list, 0);
    params.WriteOrderedList(kFilterGroup, list, 0, filters, database);
    chosen = chooser.GetResult();
    return true;
}

// The document numbers of a source key: its pieces of six characters, a shorter rest ignored.
QStringList SourceNumbers(const QString& key) {
    QStringList numbers;
    for (int i = 0; i + 6 <= key.size(); i += 6) numbers << key.mid(i, 6);
    return numbers;
}

}  // namespace

CDocVoucherBuilder::CDocVoucherBuilder(CVoucherGenerator* generator, Database* database)
    : m_generator(generator), m_database(database) {}

int CDocVoucherBuilder::ModeOfKind(int kind) {
    static const int kModes[] = {0, 1, 2, 3, 4, 5, 1, 0, 1};
    return kind >= 0 && kind < 9 ? kModes[kind] : -1;
}

int CDocVoucherBuilder::MonthOfDate(const QString& date) {
    const qint32 n = QuerySingleLong(
        *m_database,
        QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Trim(CsVal)<='%1'")
            .arg(QuoteText(date)));
    if (n < 13) return n;
    return QuerySingleLong(*m_database,
                           QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And "
                                          "Trim(CsVal)='%1'")
                               .arg(QuoteText(date))) == 1
               ? 12
               : 13;
}

int CDocVoucherBuilder::BuildFromDocuments(int kind, const QStringList& numbers) {
    const bool goods = kind == 0 || kind == 5 || kind == 6;
    if (!goods && kind != 7 && kind != 8) return 0;
    // The numbers travel joined as the source key and are split by six characters again: a
    // number of another length would name other documents.
    for (const QString& number : numbers) {
        if (number.size() != 6) {
            platform::app::Message(
                QStringLiteral("单据号“") + number + QStringLiteral("”不是6位，不能生成凭证！"), {},
                platform::app::MB_OK, platform::app::MB_ICONSTOP);
            return 0;
        }
    }
    m_sSourceKey = numbers.join(QString());
    QList<Item> items;
    if (goods) {
        CGoodsDocLineArray lines;
        LoadGoodsDocLines(kind, lines);
        for (const GoodsDocLineRecord& line : lines)
            items.append({line.KNo, line.CNo, line.FNO, line.F, line.My, line.Mys, line.Tax});
    } else {
        CSettlementLineArray lines;
        LoadSettlementLines(kind, lines);
        for (const SettlementLineRecord& line : lines)
            items.append({line.KNo, QString(), line.FNo, line.F, line.My, 0, 0});
    }
    return Build(kind, items);
}

void CDocVoucherBuilder::LoadGoodsDocLines(int kind, CGoodsDocLineArray& lines) {
    lines.clear();
    for (const QString& number : SourceNumbers(m_sSourceKey)) {
        CGoodsDocLineArray document;
        SelectGoodsDocLines(ModeOfKind(kind), number, document, *m_database);
        lines += document;
    }
}

void CDocVoucherBuilder::LoadSettlementLines(int kind, CSettlementLineArray& lines) {
    lines.clear();
    for (const QString& number : SourceNumbers(m_sSourceKey)) {
        CSettlementLineArray document;
        ::LoadSettlementLines(ModeOfKind(kind), number, document, *m_database);
        lines += document;
    }
}

int CDocVoucherBuilder::BuildFromCostMonth(int kind, int month) {
    if (kind < 1 || kind > 4 || month < 1 || month > 12) return 0;
    m_sSourceKey = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    QList<Item> items;
    platform::db::Recordset rows(
        *m_database,
        QStringLiteral("Select Trim(KNO),Trim(CNO),Trim(FNO),F,MY,MYS From P3 Where PTT='%1' And "
                       "Yw='%2'")
            .arg(m_sSourceKey)
            .arg(ModeOfKind(kind)));
    for (; !rows.IsEOF(); rows.MoveNext())
        items.append({rows.GetText(0), rows.GetText(1), rows.GetText(2), rows.GetLong(3),
                      rows.GetDouble(4), rows.GetDouble(5), 0});
    if (items.isEmpty()) {
        platform::app::Message(QStringLiteral("本月无此类存货单据!"), {}, platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        return 0;
    }
    return Build(kind, items);
}

int CDocVoucherBuilder::BuildFromCostSheet(int kind) {
    if (kind < 1 || kind > 4) return 0;
    if (!ChooseCostMonth(kind)) return 0;
    return BuildFromCostMonth(kind, m_sSourceKey.toInt());
}

int CDocVoucherBuilder::ChooseCostMonth(int kind) {
    const int last = LastCostSheetMonth(*m_database);
    if (last > 12) return 0;
    CCostSheetListDlg chooser(last, QStringLiteral("出库成本计算表"), 659, m_database);
    chooser.SetKindToCheck(kind);
    if (chooser.DoModal() != platform::app::IDOK) return 0;
    m_sSourceKey = QStringLiteral("%1").arg(chooser.GetMonth(), 2, 10, QLatin1Char('0'));
    return 1;
}

QString CDocVoucherBuilder::DefaultMonth() {
    CSystemApp* app = AfxGetApp();
    const QDate today = platform::io::Today();
    const int year = app ? app->GetSession().GetYear() : today.year();
    const int month =
        MonthOfDate(QString::number(year * 10000 + today.month() * 100 + today.day()));
    return month >= 2 && month <= 12 ? QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("01");
}

int CDocVoucherBuilder::Build(int kind) {
    switch (kind) {
        case 0:
        case 5:
        case 6:
            return BuildFromGoodsDocuments(kind);
        case 1:
        case 2:
        case 3:
        case 4:
            return BuildFromCostSheet(kind);
        case 7:
        case 8:
            return BuildFromSettlements(kind);
        default:
            return 0;
    }
}

int CDocVoucherBuilder::BuildFromGoodsDocuments(int kind) {
    if (kind != 0 && kind != 5 && kind != 6) return 0;
    if (!ChooseGoodsDocuments(kind)) return 0;
    return BuildFromDocuments(kind, SourceNumbers(m_sSourceKey));
}

int CDocVoucherBuilder::ChooseGoodsDocuments(int kind) {
    constexpr int kFilterList = 150;
    CParamRow params(m_database);
    QStringList filters = StoredFilters(params, kFilterList);
    if (filters.size() != 7)
        filters = {filters.value(0), DefaultMonth(),      QString(),          QString(),
                   QString(),        QStringLiteral("0"), QStringLiteral("0")};
    const int mode = ModeOfKind(kind);
    const QString title = mode == 0   ? QStringLiteral("购货单")
                          : mode == 1 ? QStringLiteral("销货单")
                                      : QStringLiteral("存货损溢单");
    const unsigned icon = mode == 0 ? 653 : mode == 1 ? 654 : 657;
    CGoodsDocListDlg chooser(mode, filters, title, icon, m_database);
    return ChooseDocuments(chooser, params, kFilterList, m_database, m_sSourceKey) ? 1 : 0;
}

int CDocVoucherBuilder::BuildFromSettlements(int kind) {
    if (kind != 7 && kind != 8) return 0;
    if (!ChooseSettlements(kind)) return 0;
    return BuildFromDocuments(kind, SourceNumbers(m_sSourceKey));
}

int CDocVoucherBuilder::ChooseSettlements(int kind) {
    constexpr int kFilterList = 160;
    CParamRow params(m_database);
    QStringList filters = StoredFilters(params, kFilterList);
    if (filters.size() != 5)
        filters = {filters.value(0), DefaultMonth(), QString(), QString(), QStringLiteral("0")};
    const bool payments = kind == 7;
    CSettlementListDlg chooser(
        ModeOfKind(kind), filters,
        payments ? QStringLiteral("应付账款结算单") : QStringLiteral("应收账款结算单"),
        payments ? 315 : 643, m_database);
    return ChooseDocuments(chooser, params, kFilterList, m_database, m_sSourceKey) ? 1 : 0;
}

int CDocVoucherBuilder::Build(int kind, const QList<Item>& items) {
    m_settings.Load(*m_database);
    m_lines.RemoveAll();
    m_uncovered.clear();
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
    if (!CheckCovered()) {
        m_lines.RemoveAll();
        return 0;
    }
    FinishLines();
    return 1;
}

void CDocVoucherBuilder::AddLines(const QList<Item>& items, int side, int category,
                                  const QString& memo, Amount amount, bool sideFilter) {
    CRelationRowArray rows;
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
        for (int i = 0; i < rows.size() && accepted < 0; ++i)
            if (Accepts(category, rows[i], item)) accepted = i;
        if (accepted >= 0) {
            working[accepted].MY += value;
        } else if (std::fabs(value) > kEmptyAmount) {
            const QString codes = TestedCodes(category, item);
            if (!m_uncovered.contains(codes)) m_uncovered << codes;
        }
    }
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
    platform::app::Message(text, {}, platform::app::MB_OK, platform::app::MB_ICONSTOP);
    return false;
}

void CDocVoucherBuilder::FinishLines() {
    for (int i = m_lines.GetSize() - 1; i >= 0; --i)
        if (std::fabs(m_lines[i].MY) <= kEmptyAmount) m_lines.RemoveAt(i);
    for (int i = 0; i < m_lines.GetSize(); ++i) {
        for (int j = m_lines.GetSize() - 1; j > i; --j) {
            if (m_lines[j].KNO != m_lines[i].KNO || m_lines[j].F != m_lines[i].F) continue;
            m_lines[i].MY += m_lines[j].MY;
            m_lines.RemoveAt(j);
        }
    }
}
