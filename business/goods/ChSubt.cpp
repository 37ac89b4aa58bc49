/*
 * Binds a goods catalogue record to table CH: its columns, the arrays holding their values, the
 * input rules, and the statements that reach other rows and tables. Column order is the shared
 * contract, since the definitions, value arrays and rule indexes all count along it. A changed
 * code is carried through the referring tables for the whole subtree, while a tax rate is handed
 * down within CH only.
 */
#include "business/goods/ChSubt.h"

#include "business/customers/Frd.h"
#include "core/catalog/CatalogSql.h"
#include "core/catalog/CodeCondition.h"
#include "core/catalog/SubtreeMove.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

// One list serves both the reference check and the code transfer, so a table added here is covered
// by both.
const char* const kGoodsReferringTables[] = {"P3", "GdPrice", "GdNum"};

// The goods and every goods class below them, written into the reference queries, which are texts.
QString CodeCondition(const QString& code) {
    return CodeAndDescendants(QStringLiteral("KNO"), code).Inline();
}

}  // namespace

void CChSubt::GetTableDefinition(QString& table, CTextArray& definitions) const {
    table = QStringLiteral("CH");
    // The order follows the value arrays: the level, then cost and tax rate, then code, name and
    // the goods flag. The notes NT0 to NT9 come after them at 6 to 15.
    const char* const columns[] = {"|CLAS", "BEN", "TAXRATE", "#-#KNO", "?NA", "ISGOODS"};
    for (int i = 0; i < 6; ++i) definitions[i] = QString::fromLatin1(columns[i]);
    for (int i = 0; i < kNoteCount; ++i) definitions[6 + i] = QStringLiteral("NT%1").arg(i);
}

void CChSubt::AllocateFields() {
    m_longValues.SetSize(1);
    m_doubleValues.SetSize(2);
    m_textValues.SetSize(kFirstNote + kNoteCount);
}

void CChSubt::GetReferenceQueries(CTextArray& queries) const {
    for (const char* table : kGoodsReferringTables)
        queries.Add(QLatin1String(table) + QStringLiteral(" Where ") + CodeCondition(Code()));
}

void CChSubt::TransferReferences(Database& database, const CQvData& source) {
    // The source record holds the old code and this record the new one.
    const QString from = source.m_textValues[kCode];
    for (const char* table : kGoodsReferringTables)
        MoveSubtreeCodes(database, QLatin1String(table), QStringLiteral("KNO"), Code(), from);
}

void CChSubt::GetFieldRules(CFieldRuleArray& rules) const {
    // Rule indexes are column positions in GetTableDefinition: 3 is KNO and 4 is NA.
    rules[3].Set(QStringLiteral("代码"), QStringLiteral("CLASSNOSTRING"), 7, 14, 0);
    // Quoted in every statement: a pasted name keeps an apostrophe the other program wrote.
    rules[4].Set(QStringLiteral("名称"), QStringLiteral("STRING NOT |[]"), 50, 0, 0);
}

QString CChSubt::GetOrderByClause(const TableDescription& table, int mode) const {
    return GroupsFirst(CQvData::GetOrderByClause(table, mode), mode);
}

std::unique_ptr<CQvData> CChSubt::CreateObject() const {
    return std::make_unique<CChSubt>();
}

void CChSubt::HandDownTaxRate(Database& database) const {
    const SqlCondition below = DescendantsOf(QStringLiteral("KNO"), Code());
    // Both markers are filled in one arg call, so a percent sign inside the condition is not taken
    // for a marker. The codes stay bound values.
    platform::db::PreparedStatement update(database,
                                           QStringLiteral("Update CH Set TAXRATE=%1 Where %2")
                                               .arg(QString::number(TaxRate(), 'f', 6), below.sql));
    BindAll(update, below.values);
    update.Execute();
}

QString GoodsNameFilter(const QString& text) {
    return "Where NA Like '*" + SqlLikeText(text) + "*' And ISGOODS='1'";
}

bool IsValidTaxRate(double rate) {
    // The margins absorb rounding at both ends: 100.001 passes and 100.01 does not. Not-a-number
    // fails both comparisons and is refused.
    return rate >= -0.000001 && rate <= 100.001;
}
