// Rewriting the system's SQL dialect for SQLite.
#include <gtest/gtest.h>

#include <QHash>

#include "platform/db/SqlRewriter.h"

using namespace platform::db;

namespace {

// P0 has the text column KNO and the long F; SUBT has KNO as text as well; NUM has KNO as long.
class FakeSchema : public SchemaLookup {
public:
    // Matching ignores case, as SQLite does for table names. Index names are held against this
    // list: P0 is in it, so an index P0 on SUBT is expected to become P0_idx, while P01 is not in
    // it and keeps its name. SYSCSTAB is missing here too, yet its index is renamed, because the
    // name equals the table of its own statement.
    bool HasTable(const QString& name) override {
        return QStringList{"P0", "SUBT", "NUM", "PWR"}.contains(name, Qt::CaseInsensitive);
    }
    // PWR_idx is the one index that exists, so that DROP INDEX PWR has a renamed index to find.
    bool HasIndex(const QString& name) override {
        return name.compare("PWR_idx", Qt::CaseInsensitive) == 0;
    }
    // Both names are upper-cased before the lookup, and the key takes real table names. An alias
    // such as s in "SUBT s" has no entry here, so the rewriter has to resolve it to SUBT before it
    // asks. An unknown pair gives nullopt, and a LIKE on such a column is expected to get no
    // range.
    std::optional<ColumnKind> KindOf(const QString& table, const QString& column) override {
        const QString key = table.toUpper() + "." + column.toUpper();
        if (key == "P0.KNO" || key == "SUBT.KNO") return ColumnKind::Text;
        if (key == "P0.F" || key == "NUM.KNO") return ColumnKind::Long;
        return std::nullopt;
    }
};

// Builds a new schema for the call and keeps just the SQL text of the result. The select list is
// dropped, so ClassifiesTheSelectList calls RewriteSql itself.
QString Rewrite(const QString& sql, bool skipRefused = false) {
    FakeSchema schema;
    return RewriteSql(sql, schema, skipRefused).sql;
}

TEST(SqlRewriter, TranslatesTheDialect) {
    // The texts are compared byte for byte, so spacing counts: "RIGHT (a, 2)" keeps its blank and
    // the dropped "ON PWR" leaves two blanks behind. A width check lists column and width in
    // pairs. In the table with six columns d TEXT becomes char(255) and [e f] has width 2, which
    // gives textwidths(d,255,[e f],2), while the MEMO column gets a collation but no width.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Left( and Right( calls; a Left join keeps its keyword.
        {"Select Left(sT1,6) From T", "Select text_left(sT1,6) COLLATE GBKNOCASE From T"},
        {"Select RIGHT (a, 2) From T", "Select text_right (a, 2) COLLATE GBKNOCASE From T"},
        {"Select a From T Left Join U On T.x=U.x", "Select a From T Left Join U On T.x=U.x"},
        // Text "+" next to a quoted text or a text function; numbers keep adding.
        {"Update S Set KNO='2001'+Mid(KNO,5)",
         "Update S Set KNO='2001'||Mid(KNO,5) COLLATE GBKNOCASE"},
        {"Where 'a' Like Trim(CNo)+'*'", "Where 'a' Like Trim(CNo) COLLATE GBKNOCASE||'*'"},
        {"Select Rtrim(P0.KNO)+Mid(x,2)",
         "Select Rtrim(P0.KNO) COLLATE GBKNOCASE||Mid(x,2) COLLATE GBKNOCASE"},
        {"Select a+1, Val(b)+2, (a)+b", "Select a+1, Val(b)+2, (a)+b"},
        {"Select 'it''s+'+x", "Select 'it''s+'||x"},
        // NULL comparisons; a Set list assigns.
        {"Where OPN=NULL Or OPN<>NULL", "Where OPN IS NULL Or OPN IS NOT NULL"},
        {"Update OPR Set PSD=NULL, X = NULL Where OPNO=NULL",
         "Update OPR Set PSD=NULL, X = NULL Where OPNO IS NULL"},
        {"Update T Set A=(Select Count(*) From U Where B=NULL)",
         "Update T Set A=(Select Count(*) From U Where B IS NULL)"},
        // Column types, collation and width checks.
        {"CREATE TABLE OPR(OPNO CHAR(3),N Long,M DOUBLE)",
         "CREATE TABLE OPR(OPNO char(3) COLLATE GBKNOCASE,N integer,M double, CONSTRAINT \"text "
         "too long for its column\" CHECK(textwidths(OPNO,3)))"},
        {"Create Table T(a SHORT, b MEMO, c DATETIME, d TEXT, [e f] CHAR(2), g BIT)",
         "Create Table T(a smallint, b longtext COLLATE GBKNOCASE, c datetime, d char(255) "
         "COLLATE GBKNOCASE, [e f] char(2) COLLATE GBKNOCASE, g BIT, CONSTRAINT \"text too long "
         "for its column\" CHECK(textwidths(d,255,[e f],2)))"},
        {"ALTER TABLE \"T\" ADD COLUMN \"x\" CHAR(8) DEFAULT ''",
         "ALTER TABLE \"T\" ADD COLUMN \"x\" char(8) COLLATE GBKNOCASE CONSTRAINT \"text too long "
         "for its column\" CHECK(textwidths(\"x\",8)) DEFAULT ''"},
        // Indexes named like a table.
        {"CREATE Index SYSCSTAB On SysCsTab(CS)", "CREATE Index SYSCSTAB_idx On SysCsTab(CS)"},
        {"CREATE INDEX P0 ON SUBT(KNO)", "CREATE INDEX P0_idx ON SUBT(KNO)"},
        {"CREATE INDEX P01 ON P0(KNO,T)", "CREATE INDEX P01 ON P0(KNO,T)"},
        {"DROP INDEX PWR ON PWR", "DROP INDEX PWR_idx  "},
        // Quoted texts and comments are never touched; a text in double quotes is a text.
        {"Select 'Left(x)+NULL', \"Left\" -- = NULL", "Select 'Left(x)+NULL', 'Left' -- = NULL"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the input is printed to tell which
    // one failed.
    for (const auto& c : cases)
        EXPECT_EQ(Rewrite(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(SqlRewriter, GivesLikeOnATextColumnItsRange) {
    // Builds the tail that follows a LIKE: a lower bound that is included and an upper bound that
    // is not. The final parenthesis closes the one expected in front of the LIKE, so the whole
    // stays one operand beside And and Or. The three-argument arg() fills the places in one pass,
    // with the column going into both bounds.
    const auto range = [](const char* column, const char* low, const QString& high) {
        return QStringLiteral(
                   " And likelihood(%1 COLLATE GBKNOCASE >= '%2',0.01) And likelihood(%1 "
                   "COLLATE GBKNOCASE < '%3',0.01))")
            .arg(QLatin1String(column), QString::fromUtf8(low), high);
    };
    // The upper bound comes from the last character of the fixed prefix. '1001-' ends at '1001.'
    // because the full stop follows the hyphen, and '10?2' is fixed only up to '10', so it runs to
    // '11'. 'Z' ends at '{', the character after the small z and not after the capital. For '现金'
    // the last character is replaced by U+FFFF. '1002' and '1002-*' can share one range, since
    // texts beginning with 1002 lie from '1002' to below '1003'.
    const struct {
        const char* in;
        QString out;  // null: unchanged
    } cases[] = {
        {"Select KNO From P0 Where KNO Like '1001-*'",
         "Select KNO From P0 Where (KNO Like '1001-*'" + range("KNO", "1001-", "1001.")},
        {"Select * From SUBT s Where s.KNO Like 'a*' Order By KNO",
         "Select * From SUBT s Where (s.KNO Like 'a*'" + range("s.KNO", "a", "b") +
             " Order By KNO"},
        {"Select 1 From P0 Where KNO Like 'Z?'",
         "Select 1 From P0 Where (KNO Like 'Z?'" + range("KNO", "Z", "{")},
        {"Select 1 From P0 Where KNO Like '现金*'",
         QString::fromUtf8("Select 1 From P0 Where (KNO Like '现金*'") +
             range("KNO", "现金", QString::fromUtf8("现") + QChar(0xFFFF))},
        {"Delete From P0 Where F=-1 And KNO Like '1001-*'",
         "Delete From P0 Where F=-1 And (KNO Like '1001-*'" + range("KNO", "1001-", "1001.")},
        // A book's account filter: one range around an account and its subtree, also with
        // wildcards (through RTrim(); several accounts get a range each.
        {"Select 1 From P0 Where (RTrim(KNO) Like '10?2' Or KNO Like '10?2-*') And TT>='01'",
         "Select 1 From P0 Where ((RTrim(KNO) COLLATE GBKNOCASE Like '10?2' Or KNO Like "
         "'10?2-*')" +
             range("KNO", "10", "11") + " And TT>='01'"},
        {"Select 1 From P0 Where (KNO Like '1002' Or KNO Like '1002-*')",
         "Select 1 From P0 Where ((KNO Like '1002' Or KNO Like '1002-*')" +
             range("KNO", "1002", "1003")},
        {"Select 1 From P0 Where (KNO Like '1002' Or KNO Like '1012')",
         "Select 1 From P0 Where ((KNO Like '1002'" + range("KNO", "1002", "1003") +
             " Or (KNO Like '1012'" + range("KNO", "1012", "1013") + ")"},
        {"Select 1 From P0 Where (KNO Like '1002' Or F Like '1002-*')",
         "Select 1 From P0 Where ((KNO Like '1002'" + range("KNO", "1002", "1003") +
             " Or F Like '1002-*')"},
        {"Select 1 From P0 p Where rtrim(p.KNO) Like '1*'",
         "Select 1 From P0 p Where (rtrim(p.KNO) COLLATE GBKNOCASE Like '1*'" +
             range("p.KNO", "1", "2")},
        // No range: a long column, a column of another table, no fixed prefix, NOT LIKE,
        // a pattern that is not a literal, an operand that is part of a larger expression,
        // another function of the column, RTrim( of an expression.
        {"Select 1 From NUM Where KNO Like '1*'", {}},
        {"Select 1 From P0, NUM Where KNO Like '1*'", {}},
        {"Select 1 From P0 Where KNO Like '*1'", {}},
        {"Select 1 From P0 Where KNO Not Like '1*'", {}},
        {"Select 1 From P0 Where KNO Like Trim(x)||'*'",
         "Select 1 From P0 Where KNO Like Trim(x) COLLATE GBKNOCASE||'*'"},
        {"Select 1 From P0 Where x || KNO Like '1*'", {}},
        {"Select 1 From P0 Where KNO Like '1*' || 'x'", {}},
        {"Select 1 From P0 Where UCase(KNO) Like '1*'",
         "Select 1 From P0 Where UCase(KNO) COLLATE GBKNOCASE Like '1*'"},
        {"Select 1 From P0 Where RTrim(KNO||'x') Like '1*'",
         "Select 1 From P0 Where RTrim(KNO||'x') COLLATE GBKNOCASE Like '1*'"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        // A default QString is null and so stands for "same as the input". An empty literal would
        // not be null and would be compared as it is.
        EXPECT_EQ(Rewrite(in), c.out.isNull() ? in : c.out) << c.in;
    }
}

// The clause goes right after the verb, whose spelling is kept: "update" stays in lower case.
TEST(SqlRewriter, SkipsRefusedRowsOnlyWhenAsked) {
    EXPECT_EQ(Rewrite("Insert Into T Values(1)", true), "Insert OR IGNORE Into T Values(1)");
    EXPECT_EQ(Rewrite("update T Set a=1", true), "update OR IGNORE T Set a=1");
    EXPECT_EQ(Rewrite("Insert Into T Values(1)", false), "Insert Into T Values(1)");
    // SQLite has no OR IGNORE for Delete, so the statement has to pass unchanged even with the
    // flag set.
    EXPECT_EQ(Rewrite("Delete From T", true), "Delete From T");
}

TEST(SqlRewriter, ClassifiesTheSelectList) {
    FakeSchema schema;
    using Kind = SelectItem::Kind;
    // Distinct is no item of its own. A qualifier is removed from a plain column, so t.CsN is
    // reported as CsN. An alias is recognised with As and without it, but the last word of "a IS
    // NULL" or of "CASE ... END" must not be taken for one. A column in parentheses counts as an
    // expression.
    const auto items = RewriteSql(
        "Select Distinct Cs, t.CsN, Rtrim(CsNa), CsVal As V, Count(*) n, (KNO), *, a IS NULL, "
        "CASE WHEN a THEN b END From T",
        schema, false);
    ASSERT_TRUE(items.isSelect);
    // One pair for each item in the order of the select list. Just Plain and Alias carry a name;
    // Star and Expression leave it empty.
    const std::vector<std::pair<Kind, QString>> expected = {
        {Kind::Plain, "Cs"}, {Kind::Plain, "CsN"},   {Kind::Expression, ""},
        {Kind::Alias, "V"},  {Kind::Alias, "n"},     {Kind::Expression, ""},
        {Kind::Star, ""},    {Kind::Expression, ""}, {Kind::Expression, ""}};
    // This has to stop on a mismatch, because the loop below indexes the result by the expected
    // size.
    ASSERT_EQ(items.selectItems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items.selectItems[i].kind, expected[i].first) << i;
        EXPECT_EQ(items.selectItems[i].name, expected[i].second) << i;
    }
}

}  // namespace
