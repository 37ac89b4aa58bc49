// The built-in definitions of the voucher generator: its data set with the relation categories,
// the voucher kinds and where each kind's vouchers are linked back.

#include "business/generator/DataFileLayout.h"
#include "business/generator/VoucherGenerator.h"
#include "core/data/ParamRow.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kDataSetPathGroup = 9130;

}  // namespace

// The separator is part of the prefix test, so a sibling that merely starts with the same digits
// does not match: with relation code "01" and separator "-", "01-02" gives 1 and "0102" gives 0.
int IsCodeWithin(const QString& code, const QString& relationCode, const QString& separator) {
    if (relationCode.isEmpty() || code == relationCode) return 1;
    return code.startsWith(relationCode + separator) ? 1 : 0;
}

CVoucherGenerator::CVoucherGenerator() = default;

CVoucherGenerator::~CVoucherGenerator() {
    // A descriptor destroyed while link changes are still open rolls them back; keeping them takes
    // an explicit EndLinkChanges(true) beforehand.
    EndLinkChanges(false);
}

// Appends, so earlier refusals of the same operation keep their place. The fixed 0 lets a caller
// refuse and return its failure value in one statement.
int CVoucherGenerator::Refuse(const QString& text) {
    m_refusals << text;
    return 0;
}

void CVoucherGenerator::Load(const Session& session) {
    // The database must be set before LoadDataSets, which reads the stored paths through it. The
    // three loaders append to their lists, so a second Load would double every definition.
    m_yearDatabase = &session.database;
    m_year = session.year;
    LoadBackLinks();
    LoadDataSets();
    LoadVoucherKinds();
}

void CVoucherGenerator::LoadBackLinks() {
    const QStringList documents{QStringLiteral("GdDir"), QStringLiteral("P3")};
    const QStringList months{QStringLiteral("TT"), QStringLiteral("TT")};
    const QStringList numbers{QStringLiteral("CER"), QStringLiteral("CER")};
    // The letters are character codes, so a definition's position is its letter minus '1': '1' to
    // '5' take 0 to 4, then '6' takes 5 and '7' takes 6. LoadVoucherKinds refers to these
    // positions, so the order must stay.
    for (int letter = '1'; letter <= '5'; ++letter)
        m_backLinks.append({0, letter, documents, months, numbers});
    m_backLinks.append(
        {0, '6', {QStringLiteral("GdDir")}, {QStringLiteral("STT")}, {QStringLiteral("SCER")}});
    m_backLinks.append(
        {0, '7', {QStringLiteral("MoneySheetDir"), QStringLiteral("MoneySheet")}, months, numbers});
}

void CVoucherGenerator::LoadDataSets() {
    DataSetInfo goods{QStringLiteral("存货账套"),
                      QStringLiteral(".\\*.CHD"),
                      QStringLiteral("CH"),
                      MissingOfDataFile,
                      {}};
    const QString warehouse = QStringLiteral("仓    库");
    const QString item = QStringLiteral("存    货");
    const QString customer = QStringLiteral("客    户");
    const QString retail = QStringLiteral("零售点");
    goods.categories = {
        {QStringLiteral("存货(资产类)"), '1', {warehouse, item}},
        {QStringLiteral("存货销售收入(损益类)"), '0', {item}},
        {QStringLiteral("存货销售成本(损益类)"), '0', {item}},
        {QStringLiteral("存货领用成本(损益类或成本类)"), '0', {QStringLiteral("单    位")}},
        {QStringLiteral("存货进项税(负债类)"), '0', {item}},
        {QStringLiteral("存货销项税(负债类)"), '0', {item}},
        {QStringLiteral("应付账款(负债类)"), '0', {customer}},
        {QStringLiteral("应收账款(资产类)"), '0', {customer}},
        {QStringLiteral("货币资金(资产类)"), '0', {QStringLiteral("货币资金")}},
        {QStringLiteral("零售库存(资产类)"), '0', {retail}},
        {QStringLiteral("进销差价(资产类)"), '0', {retail}},
    };
    m_dataSets.append(goods);
    // A path or mask chosen in the data-source dialog replaces the built-in mask.
    const CParamRow params(m_yearDatabase);
    // The data set's index is also the key of its stored path, so reordering the data sets would
    // hand one the path of another.
    for (int i = 0; i < m_dataSets.size(); ++i) {
        const QString stored = params.GetValueText(kDataSetPathGroup, i);
        if (!stored.isEmpty()) m_dataSets[i].file = stored;
    }
}

void CVoucherGenerator::LoadVoucherKinds() {
    const struct {
        const char16_t* name;
        int backLink;
    } kinds[kKindCount] = {{u"存货购进", 0},     {u"存货销售成本", 1}, {u"内部调拨成本", 2},
                           {u"存货领用", 3},     {u"存货移库", 4},     {u"存货损溢", 0},
                           {u"存货销售收入", 5}, {u"付存货货款", 6},   {u"收存货货款", 6}};
    // A kind's number is its position in the array. Kinds may share a back-link: the first and
    // sixth both use position 0 (letter '1'), the last two position 6 (letter '7').
    for (const auto& kind : kinds)
        m_kinds.append({QString::fromUtf16(kind.name), kind.backLink, 0});
}
