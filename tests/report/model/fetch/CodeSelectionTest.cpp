// A code selection picks in memory exactly the codes its SQL condition selects: codes with their
// sub-codes, lists, wildcards, case and trailing blanks, codes that only begin alike, NULL, and
// codes that are no valid pattern.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/PreparedStatement.h"
#include "report/fetch/CodeSelection.h"

namespace {

// Each case asks the same question three ways, by the SQL condition, by Contains and by Pick, and
// compares the answers as lists of RN. RN is a code's index in the list below, so a number in any
// of the three leads back to the code as it was written.
TEST(CodeSelection, PicksTheCodesItsConditionSelects) {
    QTemporaryDir dir;
    auto db = platform::db::Database::Create(dir.filePath(QStringLiteral("codes.kvd")));
    db->Execute(QStringLiteral("CREATE TABLE P0(RN LONG, KNO CHAR(25))"));
    const QStringList codes = {
        QStringLiteral("1001"),   QStringLiteral("1001-01"), QStringLiteral("1001-01-02"),
        QStringLiteral("10011"),  QStringLiteral("1001 "),   QStringLiteral("1002"),
        QStringLiteral("1101"),   QStringLiteral("abc"),     QStringLiteral("ABC-1"),
        QStringLiteral("aBc-2 "), QStringLiteral("中文"),    QStringLiteral("中文-01"),
        QStringLiteral("1001-*"), QStringLiteral("2001-1"),  QString(),
        QStringLiteral("1001!"),  QStringLiteral("1001-"),
    };
    platform::db::PreparedStatement insert(*db, QStringLiteral("INSERT INTO P0 VALUES(?,?)"));
    for (int i = 0; i < codes.size(); ++i) {
        insert.BindLong(1, i);
        // Only a null QString is stored as NULL; an empty one would be bound as text. The
        // statement is reused for the next row, so both parameters are bound anew each time.
        if (codes[i].isNull())
            insert.BindNull(2);
        else
            insert.BindText(2, codes[i]);
        insert.Execute();
    }

    struct Case {
        // An initializer_list does not own its strings. The arrays behind these lists live as long
        // as the case table, because the table is built from the braces in place.
        std::initializer_list<const char*> codes;
        const char* separator;
    };
    const Case cases[] = {
        {{"1001"}, "-"},    {{"1001", "1002"}, "-"},
        {{"10*"}, "-"},     {{"1?01"}, "-"},
        {{"abc"}, "-"},     {{"ABC"}, "-"},
        {{"中文"}, "-"},    {{"1001-01"}, "-"},
        {{"100"}, "-"},     {{"10"}, ""},
        {{"ab"}, ""},       {{"1001-*"}, "-"},
        {{"[12]001"}, "-"}, {{"2001", "abc"}, "-"},
        {{"1001 "}, "-"},   {{"?0*"}, ""},
    };
    int someSelected = 0;
    for (const Case& c : cases) {
        CCodeSelection selection(QString::fromUtf8(c.separator));
        for (const char* code : c.codes) selection.Add(QString::fromUtf8(code));
        const QString condition = selection.Condition(QStringLiteral("KNO"));
        SCOPED_TRACE(condition.toStdString());
        // This comes before the query because a condition with an invalid pattern makes the query
        // throw, as the end of the test shows.
        ASSERT_TRUE(selection.PatternsValid());
        QList<int> selected;
        platform::db::PreparedStatement rows(
            *db, QStringLiteral("SELECT RN FROM P0 WHERE %1 ORDER BY RN").arg(condition));
        while (rows.Step()) selected << rows.GetLong(0);
        QList<int> picked;
        // A null QString turns into an empty byte array, so the second argument is what tells NULL
        // from an empty code. Going up by index gives the order that ORDER BY RN gives the other
        // list.
        for (int i = 0; i < codes.size(); ++i)
            if (selection.Contains(codes[i].toUtf8(), codes[i].isNull())) picked << i;
        EXPECT_EQ(picked, selected);
        someSelected += !selected.isEmpty();
        // Among the codes in the database's order, the binary search picks the same.
        QList<int> sorted;
        // Pick needs its codes in the database's own order, so the database sorts them. Rows it
        // groups as one code appear once, under their lowest RN, and NULL is left out.
        platform::db::PreparedStatement order(
            *db, QStringLiteral("SELECT Min(RN) FROM P0 WHERE KNO IS NOT NULL GROUP BY KNO "
                                "ORDER BY KNO"));
        QList<QByteArray> sortedCodes;
        while (order.Step()) {
            sorted << order.GetLong(0);
            sortedCodes << codes[sorted.back()].toUtf8();
        }
        QList<int> searched;
        // Pick returns positions in the sorted codes, not row numbers, so each is mapped back
        // through the sorted list. The callback hands out references into sortedCodes, which must
        // not change meanwhile.
        for (const qsizetype at : selection.Pick(
                 sorted.size(), [&](qsizetype i) -> const QByteArray& { return sortedCodes[i]; }))
            searched << sorted[at];
        // The matches come from a list in code order, while the expected ones ascend by RN.
        std::sort(searched.begin(), searched.end());
        QList<int> pickedOnce;
        // Rows that the grouping folded into another one, and NULL, cannot be found by Pick, so
        // they are dropped from the expected list as well.
        for (const int i : picked)
            if (sorted.contains(i)) pickedOnce << i;
        EXPECT_EQ(searched, pickedOnce);
    }
    // Of the 16 cases at most three may select nothing; otherwise two empty lists would agree
    // without proving much.
    EXPECT_GE(someSelected, 13) << "the cases give the comparison something to compare";

    // A list that never closes is no pattern: the query fails, and the selection says so.
    CCodeSelection broken(QStringLiteral("-"));
    broken.Add(QStringLiteral("1[0*"));
    EXPECT_FALSE(broken.PatternsValid());
    // Preparing and stepping are both inside the macro, so it does not matter at which of the two
    // the database rejects the pattern.
    EXPECT_THROW(platform::db::PreparedStatement(*db, QStringLiteral("SELECT RN FROM P0 WHERE ") +
                                                          broken.Condition(QStringLiteral("KNO")))
                     .Step(),
                 platform::db::DbException);
}

// The key stands for the condition: equal exactly when the conditions are.
TEST(CodeSelection, KeyIsEqualWhereTheConditionIs) {
    const auto make = [](const char* separator, std::initializer_list<const char*> codes) {
        CCodeSelection selection{QString::fromUtf8(separator)};
        for (const char* code : codes) selection.Add(QString::fromUtf8(code));
        return selection;
    };
    // Several of these would run together if a key merely joined its codes: "1001" and "1002" give
    // "10011002". Others differ only in the separator or in the order of the codes.
    const CCodeSelection selections[] = {
        make("-", {"1001", "1002"}), make("-", {"1001", "1002"}), make("-", {"1001;1002"}),
        make("-", {"10011002"}),     make("", {"1001", "1002"}),  make("-", {"1002", "1001"}),
        make("-", {"1:1001"}),       make("-", {"1", "1001"}),
    };
    for (const CCodeSelection& a : selections)
        for (const CCodeSelection& b : selections)
            EXPECT_EQ(a.Key() == b.Key(),
                      a.Condition(QStringLiteral("KNO")) == b.Condition(QStringLiteral("KNO")))
                << a.Key().toStdString() << " / " << b.Key().toStdString();
}

}  // namespace
