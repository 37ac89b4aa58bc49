#include "platform/db/SqlRewriter.h"

#include "platform/db/Collation.h"
#include "platform/db/RewritePasses.h"

namespace platform::db {
namespace {

const char* const kTextFunctions[] = {
    "trim", "rtrim",  "ltrim", "mid",   "left",    "right",     "ucase",      "lcase",
    "str",  "substr", "upper", "lower", "replace", "text_left", "text_right", nullptr};

bool IsTextCall(const SqlTokens& t, int nameIndex) {
    return IsOneOf(t, nameIndex, kTextFunctions) && t.IsSymbol(nameIndex + 1, "(");
}

// The functions whose result is a text taken from their argument: it compares, sorts and groups
// as the column it came from would.
const char* const kCollatedFunctions[] = {"trim",  "rtrim", "ltrim", "mid",  "left",
                                          "right", "ucase", "lcase", nullptr};

bool IsDefinition(const SqlTokens& t) {
    return t.IsWord(0, "create") || t.IsWord(0, "alter") || t.IsWord(0, "drop");
}

bool IsWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'$' || c >= 0x80;
}

// Inserts, updates and deletes of plain values are most of the statements the system runs, often
// a million in a row; one pass over the characters tells when none of the rewriting steps could
// apply, so that they skip the tokenizer altogether.
bool NeedsRewrite(QStringView sql, bool skipRefusedRows) {
    static const char16_t* const kTriggers[] = {u"left",  u"right", u"null", u"like",  u"trim",
                                                u"rtrim", u"ltrim", u"mid",  u"ucase", u"lcase"};
    bool firstWord = true;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = sql[i].unicode();
        if (c == u'"') {
            return true;  // a text in double quotes
        } else if (c == u'\'' || c == u'`' || c == u'[') {
            const char16_t close = c == u'[' ? u']' : c;
            const qsizetype end = sql.indexOf(QChar(close), i + 1);
            if (end < 0) return true;
            i = end + 1;
        } else if (c == u'+' || ((c == u'-' || c == u'/') && i + 1 < n &&
                                 sql[i + 1] == QChar(c == u'-' ? u'-' : u'*'))) {
            return true;  // text "+", or a comment that may hide anything
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(sql[j].unicode())) ++j;
            const QStringView word = sql.mid(i, j - i);
            if (firstWord) {
                const bool update = word.compare(u"insert", Qt::CaseInsensitive) == 0 ||
                                    word.compare(u"update", Qt::CaseInsensitive) == 0;
                if ((!update && word.compare(u"delete", Qt::CaseInsensitive) != 0) ||
                    (update && skipRefusedRows))
                    return true;
                firstWord = false;
            }
            for (const char16_t* trigger : kTriggers)
                if (word.compare(QStringView(trigger), Qt::CaseInsensitive) == 0) return true;
            i = j;
        } else {
            ++i;
        }
    }
    return firstWord;
}

}  // namespace

bool IsOneOf(const SqlTokens& t, int i, const char* const* words) {
    for (; *words; ++words)
        if (t.IsWord(i, *words)) return true;
    return false;
}

QString SeparateIndexName(const QString& name) {
    return name + QStringLiteral("_idx");
}

void RenameLeftRight(SqlTokens& t) {
    for (int i = 0; i + 1 < t.Count(); ++i) {
        if (!t.IsSymbol(i + 1, "(") || t.IsSymbol(i - 1, ".")) continue;
        if (t.IsWord(i, "left")) t.Replace(i, QStringLiteral("text_left"));
        if (t.IsWord(i, "right")) t.Replace(i, QStringLiteral("text_right"));
    }
}

void ConcatenateTexts(SqlTokens& t) {
    for (int i = 1; i + 1 < t.Count(); ++i) {
        if (!t.IsSymbol(i, "+")) continue;
        bool text = t.Type(i - 1) == TokenType::String || t.Type(i + 1) == TokenType::String ||
                    IsTextCall(t, i + 1);
        if (!text && t.IsSymbol(i - 1, ")")) text = IsTextCall(t, t.Opening(i - 1) - 1);
        if (text) t.Replace(i, QStringLiteral("||"));
    }
}

void CompareWithNull(SqlTokens& t) {
    // In the Set list of an Update "x = NULL" assigns; everywhere else it compares.
    int setDepth = -1;
    for (int i = 0; i + 1 < t.Count(); ++i) {
        if (t.IsWord(i, "set")) setDepth = t.Depth(i);
        if (setDepth >= 0 &&
            (t.Depth(i) < setDepth ||
             (t.Depth(i) == setDepth && (t.IsWord(i, "where") || t.IsWord(i, "from")))))
            setDepth = -1;
        if (!t.IsWord(i + 1, "null") || t.Depth(i) == setDepth) continue;
        if (t.IsSymbol(i, "=") || t.IsSymbol(i, "=="))
            t.Replace(i, QStringLiteral(" IS "));
        else if (t.IsSymbol(i, "<>") || t.IsSymbol(i, "!="))
            t.Replace(i, QStringLiteral(" IS NOT "));
    }
}

void NameIndexes(SqlTokens& t, SchemaLookup& schema) {
    int i = 0;
    if (t.IsWord(0, "create")) {
        i = t.IsWord(1, "unique") ? 2 : 1;
        if (!t.IsWord(i, "index")) return;
        ++i;
        if (t.IsWord(i, "if") && t.IsWord(i + 1, "not") && t.IsWord(i + 2, "exists")) i += 3;
        if (!t.IsName(i) || !t.IsWord(i + 1, "on") || !t.IsName(i + 2)) return;
        const QString name = t.NameText(i);
        if (name.compare(t.NameText(i + 2), Qt::CaseInsensitive) == 0 || schema.HasTable(name))
            t.Replace(i, SeparateIndexName(name));
    } else if (t.IsWord(0, "drop") && t.IsWord(1, "index")) {
        i = 2;
        if (t.IsWord(i, "if") && t.IsWord(i + 1, "exists")) i += 2;
        if (!t.IsName(i)) return;
        const QString name = t.NameText(i);
        if (!schema.HasIndex(name) && schema.HasIndex(SeparateIndexName(name)))
            t.Replace(i, SeparateIndexName(name));
        // "DROP INDEX name ON table": SQLite's index names are unique in the file.
        if (t.IsWord(i + 1, "on") && t.IsName(i + 2)) {
            t.Replace(i + 1, QString());
            t.Replace(i + 2, QString());
        }
    }
}

void DoubleQuotedTexts(SqlTokens& t) {
    // In table definitions double quotes still name tables and columns: the layer writes the
    // names of the columns it adds that way.
    if (IsDefinition(t)) return;
    for (int i = 0; i < t.Count(); ++i)
        if (t.Type(i) == TokenType::QuotedName) t.MakeText(i);
}

void CollateTextResults(SqlTokens& t) {
    // SQLite gives a function's result no collation, so it would compare byte by byte; an
    // explicit COLLATE after the call gives it the one of the text columns.
    for (int i = 0; i + 1 < t.Count(); ++i) {
        if (!IsOneOf(t, i, kCollatedFunctions) || !t.IsSymbol(i + 1, "(") || t.IsSymbol(i - 1, "."))
            continue;
        const int close = t.Closing(i + 1);
        if (close < t.Count())
            t.InsertAfter(close, QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation));
    }
}

void SkipRefusedRows(SqlTokens& t) {
    if ((t.IsWord(0, "insert") || t.IsWord(0, "update")) && !t.IsWord(1, "or"))
        t.InsertAfter(0, QStringLiteral(" OR IGNORE"));
}

RewriteResult RewriteSql(const QString& sql, SchemaLookup& schema, bool skipRefusedRows) {
    if (!NeedsRewrite(sql, skipRefusedRows)) return {sql, false, {}};
    SqlTokens t(sql);
    DoubleQuotedTexts(t);
    RenameLeftRight(t);
    CollateTextResults(t);
    ConcatenateTexts(t);
    CompareWithNull(t);
    MapColumnTypes(t);
    NameIndexes(t, schema);
    AddLikeRanges(t, schema);
    if (skipRefusedRows) SkipRefusedRows(t);
    RewriteResult result;
    result.isSelect = t.IsWord(0, "select");
    if (result.isSelect) result.selectItems = SelectList(t);
    result.sql = t.Result();
    return result;
}

}  // namespace platform::db
