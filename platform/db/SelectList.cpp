// The items of the first select list, so that the recordset can name its columns the way the
// system's SQL reads them: a plain column by its name, an aliased one by its alias, anything
// else "Expr1" followed by its position.
#include "platform/db/RewritePasses.h"

namespace platform::db {
namespace {

const char* const kListEnd[] = {"from",  "where", "group",  "order",     "having",
                                "union", "limit", "except", "intersect", nullptr};
// Words that end an expression or join two, and so cannot stand around an alias.
const char* const kNotColumnAlias[] = {"end", "null", "true", "false", nullptr};
const char* const kNotBeforeAlias[] = {"is",       "not",  "and",    "or",      "like",    "then",
                                       "else",     "when", "case",   "in",      "between", "select",
                                       "distinct", "all",  "escape", "collate", nullptr};

SelectItem Classify(const SqlTokens& t, int b, int e) {
    using Kind = SelectItem::Kind;
    const int n = e - b;
    if (n == 1 && t.IsSymbol(b, "*")) return {Kind::Star, {}};
    if (n == 3 && t.IsName(b) && t.IsSymbol(b + 1, ".") && t.IsSymbol(b + 2, "*"))
        return {Kind::Star, {}};
    if (n >= 3 && t.IsWord(e - 2, "as") && (t.IsName(e - 1) || t.Type(e - 1) == TokenType::String))
        return {Kind::Alias, t.Type(e - 1) == TokenType::String
                                 ? t.Text(e - 1).mid(1, t.Text(e - 1).size() - 2).toString()
                                 : t.NameText(e - 1)};
    bool plain = t.IsName(b);
    for (int k = b + 1; k < e && plain; k += 2)
        plain = t.IsSymbol(k, ".") && t.IsName(k + 1) && k + 1 < e;
    if (plain) return {Kind::Plain, t.NameText(e - 1)};
    // An alias without "As" after a complete expression.
    const bool operandBefore =
        t.IsSymbol(e - 2, ")") || (t.IsName(e - 2) && !IsOneOf(t, e - 2, kNotBeforeAlias)) ||
        t.Type(e - 2) == TokenType::String || t.Type(e - 2) == TokenType::Number;
    if (n >= 2 && t.Type(e - 1) == TokenType::Word && !IsOneOf(t, e - 1, kNotColumnAlias) &&
        operandBefore)
        return {Kind::Alias, t.NameText(e - 1)};
    return {Kind::Expression, {}};
}

}  // namespace

std::vector<SelectItem> SelectList(const SqlTokens& t) {
    std::vector<SelectItem> items;
    int i = 1;
    if (t.IsWord(i, "distinct") || t.IsWord(i, "all")) ++i;
    const int depth = t.Depth(0);
    int first = i;
    for (;; ++i) {
        const bool end = i >= t.Count() || t.Depth(i) < depth ||
                         (t.Depth(i) == depth && (IsOneOf(t, i, kListEnd) || t.IsSymbol(i, ";")));
        if (end || (t.Depth(i) == depth && t.IsSymbol(i, ","))) {
            if (i > first) items.push_back(Classify(t, first, i));
            first = i + 1;
        }
        if (end) break;
    }
    return items;
}

}  // namespace platform::db
