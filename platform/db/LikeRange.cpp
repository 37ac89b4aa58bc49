// "col Like 'prefix*'" is how every subtree of accounts is selected. SQLite cannot use an index
// for an overridden Like, so the rewriter adds the range of texts that start with the prefix:
// "(KNO Like '1001-*' And likelihood(KNO COLLATE GBKNOCASE >= '1001-',0.01) And
// likelihood(KNO COLLATE GBKNOCASE < '1001.',0.01))". Every text the pattern matches lies in
// the range, so the condition means exactly what the Like alone means; the range only lets an
// index on the column find the rows. "RTrim(col) Like 'pattern'" (how codes with wildcards are
// compared) gets the same range on the column itself: a text whose right-trimmed form starts
// with the prefix starts with it too. A parenthesised group of such alternatives on one column,
// one of whose prefixes begins all the others ("(KNO Like '1002' Or KNO Like '1002-*')", an
// account with its subtree), gets one range around the group instead of one per alternative.
//
// Without the likelihood SQLite deems a two-sided range on a code as selective as one on a
// month ("TT>='01' And TT<='12'") and, when a book selects an account or its subtree
// ("KNO Like '1002' Or KNO Like '1002-*'", two ranges), prefers the month's index and reads the
// whole year. A code prefix selects a small part of an entry table; the likelihood tells the
// planner so, and it leaves the index choice between two code ranges unchanged.
#include <QHash>
#include <vector>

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

namespace {

// One "col Like 'pattern'" (or "RTrim(col) Like 'pattern'") whose operand stands alone.
struct LikeTerm {
    int start = 0;        // first token of the operand
    int columnStart = 0;  // first token of the column (its qualifier)
    int name = 0;         // the column's name
    int pattern = 0;      // the pattern's token
    QString qualifier;
    QString prefix;
};

bool ParseLikeTerm(const SqlTokens& t, int i, LikeTerm& term) {
    if (i < 1 || i + 1 >= t.Count()) return false;
    if (!t.IsWord(i, "like") || t.Type(i + 1) != TokenType::String) return false;
    const int after = i + 2;
    if (after < t.Count() && !IsOneOf(t, after, kAfterPattern) && !t.IsSymbol(after, ")") &&
        !t.IsSymbol(after, ",") && !t.IsSymbol(after, ";"))
        return false;
    int name = i - 1;
    int start = name;
    if (t.IsSymbol(name, ")")) {
        const int open = t.Opening(name);
        if (open < 1 || !t.IsWord(open - 1, "rtrim")) return false;
        name = name - 1;
        start = open - 1;
        const int first = t.IsSymbol(name - 1, ".") ? name - 2 : name;
        if (first != open + 1) return false;
    }
    if (!t.IsName(name) || t.IsWord(name, "not")) return false;
    term.qualifier.clear();
    term.columnStart = name;
    if (t.IsSymbol(name - 1, ".") && t.IsName(name - 2)) {
        term.qualifier = t.NameText(name - 2);
        term.columnStart = name - 2;
        if (start == name) start = name - 2;
    }
    if (start > 0 && !IsOneOf(t, start - 1, kBeforeOperand) && !t.IsSymbol(start - 1, "(") &&
        !t.IsSymbol(start - 1, ","))
        return false;
    term.start = start;
    term.name = name;
    term.pattern = i + 1;
    term.prefix = FixedPrefix(t.StringValue(i + 1));
    return !term.prefix.isEmpty();
}

QString ColumnText(const SqlTokens& t, const LikeTerm& term) {
    QString column;
    for (int k = term.columnStart; k <= term.name; ++k) column += t.Output(k);
    return column + QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
}

QString RangeText(const QString& column, const QString& prefix) {
    return QStringLiteral(" And likelihood(%1 >= %2,%4) And likelihood(%1 < %3,%4)")
        .arg(column, Quoted(prefix), Quoted(UpperBound(prefix)), QLatin1String(kPrefixLikelihood));
}

// The terms of "(t1 Or t2 ...)" when the parenthesis holds nothing else, all on one column, and
// one term's prefix begins every other's.
bool ParseLikeGroup(const SqlTokens& t, int open, std::vector<LikeTerm>& terms, QString& prefix) {
    const int close = t.Closing(open);
    if (close >= t.Count()) return false;
    terms.clear();
    int next = open + 1;
    while (true) {
        int like = next;
        while (like < close && !(t.IsWord(like, "like") && t.Depth(like) == t.Depth(open) + 1))
            ++like;
        LikeTerm term;
        if (like >= close || !ParseLikeTerm(t, like, term) || term.start != next) return false;
        terms.push_back(term);
        if (term.pattern + 1 == close) break;
        if (!t.IsWord(term.pattern + 1, "or")) return false;
        next = term.pattern + 2;
    }
    if (terms.size() < 2) return false;
    const auto key = [&t](const LikeTerm& term) {
        return (term.qualifier + u'.' + t.NameText(term.name)).toLower();
    };
    prefix = terms.front().prefix;
    for (const LikeTerm& term : terms) {
        if (key(term) != key(terms.front())) return false;
        if (term.prefix.size() < prefix.size()) prefix = term.prefix;
    }
    for (const LikeTerm& term : terms)
        if (!term.prefix.startsWith(prefix, Qt::CaseInsensitive)) return false;
    return true;
}

}  // namespace

void AddLikeRanges(SqlTokens& t, SchemaLookup& schema) {
    std::optional<Tables> tables;
    std::vector<bool> done(size_t(t.Count()), false);
    // A group of alternatives on one column (an account and its subtree) gets one range around
    // it, which one index scan serves; two ranges would make SQLite look every row up twice over.
    std::vector<LikeTerm> terms;
    QString prefix;
    for (int open = 0; open < t.Count(); ++open) {
        if (!t.IsSymbol(open, "(") || !ParseLikeGroup(t, open, terms, prefix)) continue;
        if (!tables) tables = StatementTables(t);
        if (!IsTextColumn(schema, *tables, terms.front().qualifier, t.NameText(terms.front().name)))
            continue;
        const int close = t.Closing(open);
        t.InsertBefore(open + 1, QStringLiteral("("));
        t.InsertAfter(close - 1, u')' + RangeText(ColumnText(t, terms.front()), prefix));
        for (const LikeTerm& term : terms) done[size_t(term.pattern - 1)] = true;
    }
    for (int i = 1; i + 1 < t.Count(); ++i) {
        LikeTerm term;
        if (done[size_t(i)] || !ParseLikeTerm(t, i, term)) continue;
        if (!tables) tables = StatementTables(t);
        if (!IsTextColumn(schema, *tables, term.qualifier, t.NameText(term.name))) continue;
        t.InsertBefore(term.start, QStringLiteral("("));
        t.InsertAfter(term.pattern, RangeText(ColumnText(t, term), term.prefix) + u')');
    }
}

}  // namespace platform::db
