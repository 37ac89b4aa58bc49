#include "business/goods/ChSubt.h"

#include "business/customers/Frd.h"
#include "core/catalog/CatalogSql.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

const char* const kGoodsReferringTables[] = {"P3", "GdPrice", "GdNum"};

QString CodeCondition(const QString& code) {
    return "KNO='" + QuoteText(code) + "' Or KNO Like '" + SqlLikeText(code) + "-*'";
}

}  // namespace

void CChSubt::GetTableDefinition(QString& table, CTextArray& definitions) const {
    table = QStringLiteral("CH");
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
        queries.Add(QLatin1String(table) + QStringLiteral(" Where (") + CodeCondition(Code()) +
                    QLatin1Char(')'));
}

void CChSubt::TransferReferences(Database& database, const CQvData& source) {
    const QString from = source.m_textValues[kCode];
    for (const char* table : kGoodsReferringTables) {
        database.Execute("Update " + QLatin1String(table) + " Set KNO='" + QuoteText(Code()) +
                             "'+Mid(KNO," + QString::number(SqlCharCount(from) + 1) + ") Where " +
                             CodeCondition(from),
                         Database::FailOnError);
    }
}

void CChSubt::GetFieldRules(CFieldRuleArray& rules) const {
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
    database.Execute(QStringLiteral("Update CH Set TAXRATE=%1 Where KNO Like '%2-*'")
                         .arg(QString::number(TaxRate(), 'f', 6), SqlLikeText(Code())),
                     Database::FailOnError);
}

QString GoodsNameFilter(const QString& text) {
    return "Where NA Like '*" + SqlLikeText(text) + "*' And ISGOODS='1'";
}

bool IsValidTaxRate(double rate) {
    return rate >= -0.000001 && rate <= 100.001;
}
