/*
 * Turns the column types of CREATE TABLE and ALTER TABLE ... ADD statements into SQLite's, in
 * place on the tokens. MapColumnTypes finds the column definitions and hands each to MapColumn,
 * which looks the type up through MapColumnType and collects the text widths; from these one width
 * check is added at the end. ParseDeclaredType goes the other way through the same table of names,
 * so a type read back from SQLite gives the kind it was created with.
 */
#include "platform/db/ColumnTypes.h"

#include <QRegularExpression>

#include "platform/db/Collation.h"
#include "platform/db/RewritePasses.h"

namespace platform::db {
namespace {

struct TypeName {
    const char* words;
    ColumnKind kind;
};

// Looked up in upper case with single blanks between words, so entries must be written that way.
// Each name SqliteName returns must be here too, or ParseDeclaredType would report such a column
// as Other.
const TypeName kTypeNames[] = {
    {"LONG", ColumnKind::Long},
    {"INTEGER", ColumnKind::Long},
    {"INT", ColumnKind::Long},
    {"INTEGER4", ColumnKind::Long},
    {"SHORT", ColumnKind::Integer},
    {"SMALLINT", ColumnKind::Integer},
    {"INTEGER2", ColumnKind::Integer},
    {"DOUBLE", ColumnKind::Double},
    {"DOUBLE PRECISION", ColumnKind::Double},
    {"FLOAT", ColumnKind::Double},
    {"FLOAT8", ColumnKind::Double},
    {"NUMBER", ColumnKind::Double},
    {"IEEEDOUBLE", ColumnKind::Double},
    {"CHAR", ColumnKind::Text},
    {"TEXT", ColumnKind::Text},
    {"VARCHAR", ColumnKind::Text},
    {"CHARACTER", ColumnKind::Text},
    {"STRING", ColumnKind::Text},
    {"ALPHANUMERIC", ColumnKind::Text},
    {"NCHAR", ColumnKind::Text},
    {"NVARCHAR", ColumnKind::Text},
    {"MEMO", ColumnKind::Memo},
    {"LONGTEXT", ColumnKind::Memo},
    {"LONGCHAR", ColumnKind::Memo},
    {"NOTE", ColumnKind::Memo},
    {"DATETIME", ColumnKind::Date},
    {"DATE", ColumnKind::Date},
    {"TIME", ColumnKind::Date},
    {"TIMESTAMP", ColumnKind::Date},
};

constexpr int kDefaultTextWidth = 255;

// Only Text uses the size; a missing (-1) or zero size gives 255.
int WidthOf(ColumnKind kind, int size) {
    switch (kind) {
        case ColumnKind::Integer:
            return 2;
        case ColumnKind::Long:
            return 4;
        case ColumnKind::Double:
        case ColumnKind::Date:
            return 8;
        case ColumnKind::Text:
            return size > 0 ? size : kDefaultTextWidth;
        default:
            return 0;
    }
}

QString SqliteName(ColumnKind kind, int width) {
    switch (kind) {
        case ColumnKind::Integer:
            return QStringLiteral("smallint");
        case ColumnKind::Long:
            return QStringLiteral("integer");
        case ColumnKind::Double:
            return QStringLiteral("double");
        case ColumnKind::Text:
            return QStringLiteral("char(%1)").arg(width);
        case ColumnKind::Memo:
            return QStringLiteral("longtext");
        case ColumnKind::Date:
            return QStringLiteral("datetime");
        default:
            return QString();
    }
}

// These words end a type name: in "KNO CHAR NOT NULL" the type is just "CHAR".
const char* const kConstraintWords[] = {"NOT",     "NULL",      "CONSTRAINT", "PRIMARY",
                                        "UNIQUE",  "DEFAULT",   "CHECK",      "REFERENCES",
                                        "COLLATE", "GENERATED", "AS",         nullptr};
// A definition that starts with one of these is a constraint of the table, not a column.
const char* const kTableConstraints[] = {"CONSTRAINT", "PRIMARY", "UNIQUE",
                                         "CHECK",      "FOREIGN", nullptr};

// Rewrites the type of the column definition that starts at token `first`; adds the name and
// width of a text column to `widths` ("KNO,25").
void MapColumn(SqlTokens& t, int first, int end, QStringList& widths) {
    if (!t.IsName(first) || IsOneOf(t, first, kTableConstraints)) return;
    int i = first + 1;
    QString words;
    while (i < end && t.Type(i) == TokenType::Word && !IsOneOf(t, i, kConstraintWords)) {
        if (!words.isEmpty()) words += u' ';
        words += t.Text(i).toString();
        ++i;
    }
    // A column without a type stays as it is.
    if (words.isEmpty()) return;
    int size = -1;
    int last = i - 1;
    if (t.IsSymbol(i, "(")) {
        last = t.Closing(i);
        if (last >= end) return;
        // A size that is not a number stays -1, which makes a text column 255 wide.
        if (t.Type(i + 1) == TokenType::Number) size = t.Text(i + 1).toInt();
    }
    const ColumnType type = MapColumnType(words, size);
    if (type.kind == ColumnKind::Other) return;
    // The whole new type goes into the first type token: "KNO CHAR(25)" gets "char(25)" and the
    // collation there, and the tokens up to the closing bracket are emptied below.
    t.Replace(first + 1, type.declared + CollationSuffix(type));
    if (type.kind == ColumnKind::Text)
        widths << QStringLiteral("%1,%2").arg(t.Output(first)).arg(type.width);
    for (int k = first + 2; k <= last; ++k) t.Replace(k, QString());
}

}  // namespace

ColumnType MapColumnType(const QString& words, int size) {
    const QString key = words.simplified().toUpper();
    for (const TypeName& name : kTypeNames)
        if (key == QLatin1String(name.words)) {
            const int width = WidthOf(name.kind, size);
            return {SqliteName(name.kind, width), name.kind, width};
        }
    // An unknown type keeps its size: "BLOB" with 16 gives "BLOB(16)".
    return {size >= 0 ? QStringLiteral("%1(%2)").arg(words).arg(size) : words, ColumnKind::Other,
            0};
}

// "char(40)" gives Text of width 40. Of two numbers in brackets only the first counts, and text
// that does not fit the form is Other.
ColumnType ParseDeclaredType(const QString& declared) {
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*([A-Za-z][A-Za-z0-9 ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))?\s*$)"));
    const auto match = form.match(declared);
    if (!match.hasMatch()) return {declared, ColumnKind::Other, 0};
    const QString size = match.captured(2);
    ColumnType type = MapColumnType(match.captured(1), size.isEmpty() ? -1 : size.toInt());
    // The caller gets the type as it was passed in, not the name MapColumnType would write.
    type.declared = declared;
    return type;
}

// Memo columns are collated like Text but have no width to check.
QString CollationSuffix(const ColumnType& type) {
    if (type.kind != ColumnKind::Memo && type.kind != ColumnKind::Text) return QString();
    return QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
}

QString WidthCheck(const QStringList& widths) {
    // One check per table: SQLite compiles every check into every Insert, and one call costs
    // far less than one per column.
    return QStringLiteral(" CONSTRAINT \"%1\" CHECK(textwidths(%2))")
        .arg(QLatin1String(kWidthCheckName), widths.join(u','));
}

QString TypeTextOf(const ColumnDef& column) {
    switch (column.kind) {
        case ColumnKind::Integer:
            return QStringLiteral("SHORT");
        case ColumnKind::Long:
            return QStringLiteral("LONG");
        case ColumnKind::Double:
            return QStringLiteral("DOUBLE");
        case ColumnKind::Text:
            return QStringLiteral("CHAR(%1)")
                .arg(column.width > 0 ? column.width : kDefaultTextWidth);
        case ColumnKind::Memo:
            return QStringLiteral("MEMO");
        case ColumnKind::Date:
            return QStringLiteral("DATETIME");
        // No type text exists for Other; Database::AddColumn refuses the column when it gets the
        // empty string.
        default:
            return QString();
    }
}

void MapColumnTypes(SqlTokens& t) {
    QStringList widths;
    if (t.IsWord(0, "alter") && t.IsWord(1, "table") && t.IsWord(3, "add")) {
        const int first = t.IsWord(4, "column") ? 5 : 4;
        MapColumn(t, first, t.Count(), widths);
        // The check follows the type token as a constraint of the new column, so it takes no
        // comma, unlike in CREATE TABLE.
        if (!widths.isEmpty()) t.InsertAfter(first + 1, WidthCheck(widths));
        return;
    }
    if (!t.IsWord(0, "create")) return;
    int i = 1;
    if (t.IsWord(i, "temp") || t.IsWord(i, "temporary")) ++i;
    if (!t.IsWord(i++, "table")) return;
    if (t.IsWord(i, "if") && t.IsWord(i + 1, "not") && t.IsWord(i + 2, "exists")) i += 3;
    if (!t.IsName(i++)) return;
    if (t.IsSymbol(i, ".") && t.IsName(i + 1)) i += 2;
    // CREATE TABLE ... AS SELECT has no column list and is left alone.
    if (!t.IsSymbol(i, "(")) return;
    const int close = t.Closing(i);
    // Only commas at this depth part the definitions; one inside a nested bracket, as in
    // "NUMBER(10,2)", is deeper.
    const int depth = t.Depth(i) + 1;
    int first = i + 1;
    for (int k = first; k <= close && k <= t.Count(); ++k) {
        // The closing bracket, or the end of the tokens, ends the last definition, which has no
        // comma after it.
        if (k == close || k == t.Count() || (t.Depth(k) == depth && t.IsSymbol(k, ","))) {
            MapColumn(t, first, k, widths);
            first = k + 1;
        }
    }
    // The check comes after all columns and constraints, as the last item of the list.
    if (!widths.isEmpty() && close < t.Count()) t.InsertBefore(close, u',' + WidthCheck(widths));
}

}  // namespace platform::db
