// The conditions "this code and its descendants" and "its descendants", bound and written in,
// on codes whose characters mean something to the Like of the system or of other engines.
#include <gtest/gtest.h>

#include "core/catalog/CodeCondition.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "tests/core/catalog/CatalogFixture.h"

namespace {

using platform::db::PreparedStatement;
using platform::db::Recordset;

class CodeConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every code a wrong pattern could take for another: "%" and "_" (wildcards of other
        // engines, ordinary characters here), the system's own "*", "?", "#" and "[", a quote.
        PreparedStatement insert(
            *catalog.db,
            QStringLiteral("Insert Into Subt(CLAS,DLW,RATE,KNO,NA,FZ) Values(1,0,0,?,'','0')"));
        for (const char* code :
             {"1001",   "1001-1", "1001-1-2", "10011", "1001x-1", "100%",  "100%-1",
              "1009-1", "1_1",    "1_1-1",    "1a1-1", "O'1",     "O'1-1", "O'1x-1",
              "1*",     "1*-1",   "12-1",     "[a]",   "[a]-1",   "a-1",   "#1",
              "#1-1",   "51-1",   "?1",       "?1-1",  "x1-1",    "1\\",   "1\\-1"}) {
            insert.BindText(1, QString::fromUtf8(code));
            insert.Execute();
        }
    }

    // The codes the condition selects, bound and written in: both must agree.
    QStringList Selected(const SqlCondition& condition) {
        const QString sql =
            QStringLiteral("Select KNO From Subt Where %1 Order By KNO").arg(condition.sql);
        QStringList bound;
        PreparedStatement query(*catalog.db, sql);
        EXPECT_EQ(BindAll(query, condition.values), int(condition.values.size()) + 1);
        while (query.Step()) bound << query.GetText(0);
        QStringList written;
        const QString inlineSql =
            QStringLiteral("Select KNO From Subt Where %1 Order By KNO").arg(condition.Inline());
        for (Recordset set(*catalog.db, inlineSql); !set.IsEOF(); set.MoveNext())
            written << set.GetText(0);
        EXPECT_EQ(written, bound) << inlineSql.toStdString();
        return bound;
    }

    CatalogFixture catalog;
};

TEST_F(CodeConditionTest, TheCodeAndItsDescendantsAndNothingThatOnlyLooksLikeThem) {
    const struct {
        const char* code;
        QStringList subtree;  // in the order of the system's text comparison
    } cases[] = {
        {"1001", {"1001", "1001-1", "1001-1-2"}},
        {"1001-1", {"1001-1", "1001-1-2"}},
        {"100%", {"100%", "100%-1"}},
        {"1_1", {"1_1", "1_1-1"}},
        {"O'1", {"O'1", "O'1-1"}},
        {"1*", {"1*", "1*-1"}},
        {"[a]", {"[a]", "[a]-1"}},
        {"#1", {"#1", "#1-1"}},
        {"?1", {"?1", "?1-1"}},
        {"1\\", {"1\\", "1\\-1"}},
        {"9", {}},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Selected(CodeAndDescendants(QStringLiteral("KNO"), code)), c.subtree);
        QStringList below = c.subtree;
        below.removeAll(code);
        EXPECT_EQ(Selected(DescendantsOf(QStringLiteral("KNO"), code)), below);
    }
}

TEST_F(CodeConditionTest, FragmentsValuesAndTheirWrittenForm) {
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), QStringLiteral("O'1*"));
    EXPECT_EQ(subtree.sql, "(KNO=? Or KNO Like ?)");
    EXPECT_EQ(subtree.values, (QStringList{"O'1*", "O'1[*]-*"}));
    EXPECT_EQ(subtree.Inline(), "(KNO='O''1*' Or KNO Like 'O''1[*]-*')");
    // Another separator, as sub-table numbers use; a value holding "?" is not taken for a place.
    const SqlCondition below =
        DescendantsOf(QStringLiteral("sSubNo"), QStringLiteral("a?"), QStringLiteral("\\"));
    EXPECT_EQ(below.sql, "sSubNo Like ?");
    EXPECT_EQ(below.Inline(), "sSubNo Like 'a[?]\\*'");
    EXPECT_EQ(LikeLiteral(QStringLiteral("%_'[*?#]")), "%_'[[][*][?][#]]");
}

}  // namespace
