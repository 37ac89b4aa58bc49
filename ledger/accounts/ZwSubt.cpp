/*
 * Supplies what the catalogue base needs to keep either of two account charts, chosen by one flag
 * in m_options[0]. The flag decides the chart table, the entry table and the key under which
 * modules register their references. GetReferenceQueries lists where an account is in use,
 * TransferReferences rewrites codes when an account is renumbered, and both take the modules'
 * places from ModuleReferences. Values are addressed by position, so the column list, the array
 * sizes and the enums must change together.
 */
#include "ledger/accounts/ZwSubt.h"

#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvDataArray.h"
#include "core/catalog/SubtreeMove.h"
#include "core/session/KeyReferences.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

// "(col='c' Or col Like 'c-*')": the account c and its whole subtree in one column, written into
// the reference queries, which are texts.
QString SubtreeCondition(const QString& column, const QString& code) {
    return CodeAndDescendants(column, code).Inline();
}

}  // namespace

CZwSubt::CZwSubt(int ledgerFlag) {
    m_options.SetSize(1);
    m_options[0] = ledgerFlag;
    AllocateFields();
}

QString CZwSubt::ChartTable() const {
    return IsGeneralLedger() ? QStringLiteral("Subt") : QStringLiteral("XM");
}

QString CZwSubt::EntryTable() const {
    return IsGeneralLedger() ? QStringLiteral("P0") : QStringLiteral("PX");
}

void CZwSubt::GetTableDefinition(QString& table, CTextArray& definitions) const {
    table = ChartTable();
    // Three long columns come first, then nine texts, in the order of LongColumn and TextColumn:
    // index 3 is text 0 (kKno), index 8 is text 5 (kDl). A column moved here without its enum
    // would be read at the wrong position.
    static const char* const kColumns[] = {"|CLAS", "DLF", "DLW", "#-#KNO", "?NA", "OP",
                                           "FZ",    "FZN", "DL",  "K0",     "K1",  "DW"};
    for (int i = 0; i < 12 && i < definitions.GetSize(); ++i) {
        definitions[i] = QString::fromLatin1(kColumns[i]);
    }
}

void CZwSubt::AllocateFields() {
    m_longValues.SetSize(3);
    m_doubleValues.SetSize(0);
    m_textValues.SetSize(9);
    // LedgerFlag reads element 0, so it has to exist; a flag already set keeps its value.
    if (m_options.GetSize() < 1) m_options.SetSize(1);
}

// Appends in step, so tables[i] and columns[i] belong together for the callers.
void CZwSubt::ModuleReferences(CTextArray& tables, CTextArray& columns) const {
    const QString key = IsGeneralLedger() ? QStringLiteral("SUBT") : QStringLiteral("XM");
    for (const KeyReferenceTable& table : KeyReferencesOf(key)) {
        tables.Add(table.table);
        columns.Add(table.columns);
    }
}

void CZwSubt::GetReferenceQueries(CTextArray& queries) const {
    const QString code = Code();
    queries.Add(EntryTable() + " Where " + SubtreeCondition(QStringLiteral("KNO"), code));
    // The exchange gain/loss account of a currency is an account of the general ledger; the
    // single-entry chart neither moves it nor is held by it.
    if (IsGeneralLedger()) {
        queries.Add("Wbt Where " + SubtreeCondition(QStringLiteral("HO"), code));
    }
    // An account of the subtree, the code itself included, counts as a use when its OP is other
    // than '0'.
    queries.Add(ChartTable() + " Where OP<>'0' And " +
                SubtreeCondition(QStringLiteral("KNO"), code));
    if (IsGeneralLedger()) {
        // These four conditions are put together by hand, so a quote in the code must be doubled
        // or it would end the text early.
        const QString quoted = QuoteText(code);
        queries.Add("PM Where KNO='" + quoted + "'");
        queries.Add("AST Where KNO='" + quoted + "'");
        queries.Add("AST Where MO='" + quoted + "'");
        queries.Add("AST Where ZO='" + quoted + "'");
    }
    CTextArray tables;
    CTextArray columns;
    ModuleReferences(tables, columns);
    for (int i = 0; i < tables.GetSize(); ++i) {
        queries.Add(tables.GetAt(i) + " where " + SubtreeCondition(columns.GetAt(i), code));
    }
}

// Moves codes from the one in source to this record's own, column by column. Nothing here takes
// back a finished move when a later one fails; that is left to the surrounding transaction.
void CZwSubt::TransferReferences(Database& database, const CQvData& source) {
    const QString to = Code();
    const QString from = source.m_textValues.GetAt(kKno);
    MoveSubtreeCodes(database, EntryTable(), QStringLiteral("KNO"), to, from);
    if (IsGeneralLedger()) {
        MoveSubtreeCodes(database, QStringLiteral("Wbt"), QStringLiteral("HO"), to, from);
        // PzMakerKno follows a changed code although GetReferenceQueries does not list it.
        MoveSubtreeCodes(database, QStringLiteral("PzMakerKno"), QStringLiteral("ZWNO"), to, from);
        MoveSubtreeCodes(database, QStringLiteral("PM"), QStringLiteral("KNO"), to, from);
        MoveSubtreeCodes(database, QStringLiteral("AST"), QStringLiteral("KNO"), to, from);
        MoveSubtreeCodes(database, QStringLiteral("AST"), QStringLiteral("MO"), to, from);
        MoveSubtreeCodes(database, QStringLiteral("AST"), QStringLiteral("ZO"), to, from);
    }
    CTextArray tables;
    CTextArray columns;
    ModuleReferences(tables, columns);
    for (int i = 0; i < tables.GetSize(); ++i) {
        MoveSubtreeCodes(database, tables.GetAt(i), columns.GetAt(i), to, from);
    }
}

void CZwSubt::GetFieldRules(CFieldRuleArray& rules) const {
    // The entries are set by fixed index, three longs and then the first two texts, so a shorter
    // array is left untouched.
    if (rules.size() < 5) return;
    rules[0].Set(QStringLiteral("级次"), QStringLiteral("NUMBER 1 13"), 2, 0);
    rules[1].Set(QStringLiteral("多栏式子目栏方向"), QStringLiteral("NUMBER -1 1"), 1, 0);
    rules[2].Set(QStringLiteral("多栏式子目栏的栏宽"), QStringLiteral("NUMBER 0 99"), 2, 0);
    rules[3].Set(QStringLiteral("账户代码"), QStringLiteral("CLASSNOSTRING"), 13, 25, 0);
    rules[4].Set(QStringLiteral("账户名称"), QStringLiteral("MDBSTRING"), 30, 0, 0);
}

void CZwSubt::PrepareModify(Database& database, CQvData& flags, CQvData& newValues) {
    if (flags.m_textValues.GetSize() <= kFz || newValues.m_textValues.GetSize() <= kFz) return;
    // Only a change that is switched on and sets a kind other than "0" matters; taking the kind
    // away is allowed at any level.
    if (flags.m_textValues.GetAt(kFz) != "1" || newValues.m_textValues.GetAt(kFz) == "0") return;
    std::unique_ptr<CQvData> subtree = CreateSameKind();
    // The count includes the account itself, so 1 means a lowest-level account and 2 or more means
    // sub-accounts. Clearing the flag takes the kind out of the change.
    if (subtree->LoadFirst(database, kWhereSubtree, false) > 1) flags.m_textValues[kFz] = "0";
}

std::unique_ptr<CQvData> CZwSubt::CreateObject() const {
    // The flag is passed on because a default object would work on the single-entry chart.
    return std::make_unique<CZwSubt>(LedgerFlag());
}

void CZwSubt::MakeRecordsForCodes(const CTextArray& codes, CQvDataArray& records) const {
    records.SetSize(codes.GetSize());
    for (int i = 0; i < codes.GetSize(); ++i) {
        CZwSubt record(*this);
        record.SetCode(codes.GetAt(i));
        records[i].Copy(record);
    }
}

QString GetCurrencyName(const QString& code, Database& database) {
    // The stored code is trimmed but the bound one is not, so callers pass it without blanks.
    platform::db::PreparedStatement query(
        database, QStringLiteral("Select RTrim(NA) From Wbt Where Trim(Wno)=?"));
    query.BindText(1, code);
    return query.Step() ? query.GetText(0) : QString();
}
