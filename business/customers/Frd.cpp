/*
 * Maps a customer or customer group to its table row and carries a change of code into the
 * documents that name it. The column order in GetTableDefinition, the slots made by AllocateFields
 * and the indexes in GetFieldRules must agree: one long value first, then the texts. Reference
 * checks and code transfers go through the same list of tables, limited to documents of the
 * customer's own type.
 */
#include "business/customers/Frd.h"

#include <QStringList>

#include "core/catalog/CodeCondition.h"
#include "core/catalog/SubtreeMove.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

const QString kNameRule = QStringLiteral("STRING NOT |[]");
const char* const kReferringTables[] = {"P3", "GdDir", "MoneySheetDir", "MoneySheet"};

// "(FNO='c' Or FNO Like 'c-*') And YW='t'": the documents of one kind naming the code or a code
// below it as their party.
QString PartyCondition(const QString& code, const QString& type) {
    return CodeAndDescendants(QStringLiteral("FNO"), code).Inline() + " And YW='" +
           QuoteText(type) + "'";
}

}  // namespace

// Delegates to the default constructor first, because SetType and SetCode write into slots that
// AllocateFields makes.
CFrd::CFrd(const QString& type, const QString& code) : CFrd() {
    SetType(type);
    SetCode(code);
}

void CFrd::GetTableDefinition(QString& table, CTextArray& definitions) const {
    table = QStringLiteral("Frd");
    const char* const columns[] = {"|CLAS", "#YW", "#-#KNO", "?NA", "ISGOODS", "FNO"};
    for (int i = 0; i < 6; ++i) definitions[i] = QString::fromLatin1(columns[i]);
    // NT0 to NT9 take positions 6 to 15, which makes 16 columns for the one long and 15 text
    // values.
    for (int i = 0; i < kNoteCount; ++i) definitions[6 + i] = QStringLiteral("NT%1").arg(i);
}

void CFrd::AllocateFields() {
    m_longValues.SetSize(1);
    m_doubleValues.SetSize(0);
    m_textValues.SetSize(kFirstNote + kNoteCount);
}

void CFrd::GetReferenceQueries(CTextArray& queries) const {
    for (const char* table : kReferringTables)
        queries.Add(QLatin1String(table) + QStringLiteral(" Where ") +
                    PartyCondition(Code(), Type()));
}

void CFrd::TransferReferences(Database& database, const CQvData& source) {
    const QString from = source.m_textValues[kCode];
    // Codes are unique only within a type, so without this condition the documents of another
    // type's customer with the same code would be changed too.
    const SqlCondition ofTheKind{QStringLiteral(" And YW=?"), {source.m_textValues[kType]}};
    for (const char* table : kReferringTables)
        MoveSubtreeCodes(database, QLatin1String(table), QStringLiteral("FNO"), Code(), from,
                         ofTheKind);
}

void CFrd::GetFieldRules(CFieldRuleArray& rules) const {
    // The indexes are column positions from GetTableDefinition: 0 is the level, 2 the code, 3 the
    // name.
    rules[0].Set(QStringLiteral("级次"), QStringLiteral("NUMBER 1 9"), 1, 0, 1);
    rules[2].Set(QStringLiteral("客户代码"), QStringLiteral("CLASSNOSTRING"), 7, 14, 0);
    // Names reach the SQL quoted, so an apostrophe that the other program wrote into a name (and
    // that a paste carries) is kept; typing one is refused by the edit field.
    rules[3].Set(QStringLiteral("客户名称"), kNameRule, 50, 0, 0);
}

QString CFrd::GetOrderByClause(const TableDescription& table, int mode) const {
    return GroupsFirst(CQvData::GetOrderByClause(table, mode), mode);
}

std::unique_ptr<CQvData> CFrd::CreateObject() const {
    return std::make_unique<CFrd>();
}

QString GroupsFirst(const QString& orderBy, int mode) {
    static const QString kOrderBy = QStringLiteral("Order By ");
    // In a children listing "Order By KNO" becomes "Order By ISGOODS,KNO". Another mode, or a
    // clause that starts differently, comes back unchanged.
    if (mode != CQvData::kWhereChildren || !orderBy.startsWith(kOrderBy)) return orderBy;
    return kOrderBy + QStringLiteral("ISGOODS,") + orderBy.mid(kOrderBy.size());
}

QStringList CustomerTypeTexts() {
    // The position in this list is the type number stored with each customer, so the order must
    // not change.
    return {QStringLiteral("购货客户"), QStringLiteral("销货客户"), QStringLiteral("零售点"),
            QStringLiteral("存货领用单位")};
}

int LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    // isDigit also accepts digits of other scripts, hence the limit to ASCII. "12a" gives 12, and
    // a number too large for int gives 0 because toInt fails.
    int end = 0;
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128) ++end;
    return trimmed.left(end).toInt();
}
