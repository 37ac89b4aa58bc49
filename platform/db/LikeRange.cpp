// "col Like 'prefix*'" is how every subtree of accounts is selected. SQLite cannot use an index
// for an overridden Like, so the rewriter adds the range of texts that start with the prefix:
// "(KNO Like '1001-*' And likelihood(KNO COLLATE GBKNOCASE >= '1001-',0.01) And
// likelihood(KNO COLLATE GBKNOCASE < '1001.',0.01))". Every text the pattern matches lies in
// the range, so the condition means exactly what the Like alone means; the range only lets an
// index on the column find the rows. "RTrim(col) Like 'pattern'" (how codes with wildcards are
// compared) gets the same range on the column itself: a text whose right-trimmed form starts
// with the prefix starts with it too.
//
// Without the likelihood SQLite deems a two-sided range on a code as selective as one on a
// month ("TT>='01' And TT<='12'") and, when a book selects an account or its subtree
// ("KNO Like '1002' Or KNO Like '1002-*'", two ranges), prefers the month's index and reads the
// whole year. A code prefix selects a small part of an entry table; the likelihood tells the
// planner so, and it leaves the index choice between two code ranges unchanged.
#include <QHash>

#include "platform/db/Collation.h"
#include "platform/db/RewritePasses.h"

namespace platform::db {
namespace {

// How likely a row lies on one side of a code prefix's range, as the planner is told.
const char kPrefixLikelihood[] = "0.01";

const char* const kBeforeOperand[] = {"where", "and",  "or",     "on",  "when",
                                      "then",  "else", "having", "not", nullptr};
const char* const kAfterPattern[] = {"and",   "or",    "order",  "group",     "having",
                                     "limit", "union", "except", "intersect", "then",
                                     "else",  "end",   "when",   nullptr};
// Words that end a table reference rather than name its alias.
const char* const kNotAlias[] = {"where",  "group",     "order", "having",  "inner",   "left",
                                 "right",  "join",      "on",    "union",   "limit",   "set",
                                 "values", "select",    "cross", "outer",   "natural", "full",
                                 "except", "intersect", "using", "indexed", "not",     nullptr};

struct Tables {
    QStringList names;
    QHash<QString, QString> aliases;  // lower-case alias -> table
};

// The tables a statement reads or writes, with their aliases.
Tables StatementTables(const SqlTokens& t) {
    Tables tables;
    for (int i = 0; i < t.Count(); ++i) {
        const bool fromList = t.IsWord(i, "from");
        if (!fromList && !t.IsWord(i, "join") && !t.IsWord(i, "update") && !t.IsWord(i, "into"))
            continue;
        int j = i + 1;
        while (t.IsName(j) && !t.IsSymbol(j + 1, "(")) {
            const QString table = t.NameText(j);
            tables.names << table;
            ++j;
            if (t.IsWord(j, "as")) ++j;
            if (t.IsName(j) && !IsOneOf(t, j, kNotAlias))
                tables.aliases.insert(t.NameText(j++).toLower(), table);
            if (!fromList || !t.IsSymbol(j, ",")) break;
            ++j;
        }
    }
    return tables;
}

bool IsTextKind(std::optional<ColumnKind> kind) {
    return kind && (*kind == ColumnKind::Text || *kind == ColumnKind::Memo);
}

// True when the column holds texts in every table of the statement that has it.
bool IsTextColumn(SchemaLookup& schema, const Tables& tables, const QString& qualifier,
                  const QString& column) {
    if (!qualifier.isEmpty()) {
        const QString table = tables.aliases.value(qualifier.toLower(), qualifier);
        return IsTextKind(schema.KindOf(table, column));
    }
    bool found = false;
    for (const QString& table : tables.names) {
        const auto kind = schema.KindOf(table, column);
        if (!kind) continue;
        if (!IsTextKind(kind)) return false;
        found = true;
    }
    return found;
}

// The text every match starts with: the pattern up to its first wildcard.
QString FixedPrefix(const QString& pattern) {
    int end = 0;
    while (end < pattern.size() && !QStringView(u"*?#[").contains(pattern[end])) ++end;
    return pattern.left(end);
}

// A text above every text that starts with the prefix, in the collation's order: the prefix
// with its last character replaced by one of a higher sort key.
QString UpperBound(const QString& prefix) {
    const QChar last = prefix.back();
    QString bound = prefix.left(prefix.size() - 1);
    const char16_t c = last.unicode();
    if (c >= 0x20 && c < 0x7E) {
        char16_t next = char16_t(SortKey(c) + 1);
        if (next >= u'A' && next <= u'Z') next = char16_t(next + 32);  // keys are lower case
        return bound + QChar(next);
    }
    return bound + QChar(0xFFFF);  // above every GBK character and every ASCII one
}

QString Quoted(const QString& text) {
    QString q = text;
    q.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

}  // namespace

void AddLikeRanges(SqlTokens& t, SchemaLookup& schema) {
    std::optional<Tables> tables;
    for (int i = 1; i + 1 < t.Count(); ++i) {
        if (!t.IsWord(i, "like") || t.Type(i + 1) != TokenType::String) continue;
        const int after = i + 2;
        if (after < t.Count() && !IsOneOf(t, after, kAfterPattern) && !t.IsSymbol(after, ")") &&
            !t.IsSymbol(after, ",") && !t.IsSymbol(after, ";"))
            continue;
        // The operand: a column, or RTrim( of a column.
        int name = i - 1;
        int start = name;
        if (t.IsSymbol(name, ")")) {
            const int open = t.Opening(name);
            if (open < 1 || !t.IsWord(open - 1, "rtrim")) continue;
            name = name - 1;
            start = open - 1;
            const int first = t.IsSymbol(name - 1, ".") ? name - 2 : name;
            if (first != open + 1) continue;
        }
        if (!t.IsName(name) || t.IsWord(name, "not")) continue;
        QString qualifier;
        int columnStart = name;
        if (t.IsSymbol(name - 1, ".") && t.IsName(name - 2)) {
            qualifier = t.NameText(name - 2);
            columnStart = name - 2;
            if (start == name) start = name - 2;
        }
        if (start > 0 && !IsOneOf(t, start - 1, kBeforeOperand) && !t.IsSymbol(start - 1, "(") &&
            !t.IsSymbol(start - 1, ","))
            continue;
        const QString prefix = FixedPrefix(t.StringValue(i + 1));
        if (prefix.isEmpty()) continue;
        if (!tables) tables = StatementTables(t);
        if (!IsTextColumn(schema, *tables, qualifier, t.NameText(name))) continue;
        QString column;
        for (int k = columnStart; k <= name; ++k) column += t.Output(k);
        column += QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
        t.InsertBefore(start, QStringLiteral("("));
        t.InsertAfter(i + 1,
                      QStringLiteral(" And likelihood(%1 >= %2,%4) And likelihood(%1 < %3,%4))")
                          .arg(column, Quoted(prefix), Quoted(UpperBound(prefix)),
                               QLatin1String(kPrefixLikelihood)));
    }
}

}  // namespace platform::db
