// Formula variable sets: storing and loading QVVAR rows, equality, defaults.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/DbException.h"
#include "report/variables/VariableSet.h"
#include "tests/report/model/support/ReportScratch.h"

namespace {

// Checks CVariableSet both against a real database and in memory. The fixture makes a database in
// a temporary directory of its own for each test; a test saves a set there and reads it back
// through Loaded, so that the values compared come from the stored rows and not from the object
// that wrote them. The pair nSoft and nNo selects the rows a save replaces and a load reads.
// Comparison and lookup need no database and use plain tests, while the last test, also a plain
// one, creates a database for itself.
class VariableSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        database = CreateVariableDatabase(dir.path());
    }

    // Starts from an empty set, because Load appends: the size of the result is then the number of
    // rows stored under the two keys.
    CVariableSet Loaded(int soft, int no) {
        CVariableSet set;
        set.nSoft = soft;
        set.nNo = no;
        set.Load(*database);
        return set;
    }

    // Declared before the database: members are destroyed in reverse order, so the database is
    // released before its directory is removed.
    QTemporaryDir dir{TestScratchBase() + QStringLiteral("/vars-XXXXXX")};
    std::unique_ptr<platform::db::Database> database;
};

TEST_F(VariableSetTest, SaveReplacesOnlyItsOwnRowsAndLoadAppendsInNameOrder) {
    CVariableSet other;
    // Shares nSoft 3 with the set below and differs in nNo alone, so a save that deleted by nSoft
    // only would lose this row. Loaded(3, 8) looks for it after two saves of the other set.
    other.nSoft = 3;
    other.nNo = 8;
    other.variables.Add(CVariable("#q", "1", 4, "其他报表"));
    other.Save(*database);

    CVariableSet set;
    set.nSoft = 3;
    set.nNo = 7;
    set.variables.Add(CVariable("#y", "dirn()", 4, "当前月"));
    set.variables.Add(CVariable("#a", "\"甲\"", 5, ""));
    set.Save(*database);
    // Index 1 is "#a", which leaves "#y" as the one variable for the second save.
    set.variables.RemoveAt(1);
    set.Save(*database);  // replaces the two rows by one

    CVariableSet loaded = Loaded(3, 7);
    ASSERT_EQ(loaded.variables.GetSize(), 1);
    EXPECT_EQ(loaded.variables[0], CVariable("#y", "dirn()", 4, "当前月"));

    loaded.Load(*database);  // appends: every variable twice
    EXPECT_EQ(loaded.variables.GetSize(), 2);
    EXPECT_EQ(loaded.variables[1], loaded.variables[0]);
    EXPECT_EQ(Loaded(3, 8).variables.GetSize(), 1);

    // "#a" goes in behind "#y" here, so finding it first after loading shows that the order comes
    // from the name and not from the order of saving.
    set.variables.Add(CVariable("#a", "1", 4, ""));
    set.Save(*database);
    const CVariableSet ordered = Loaded(3, 7);
    ASSERT_EQ(ordered.variables.GetSize(), 2);
    EXPECT_EQ(ordered.variables[0].name, "#a");
    EXPECT_EQ(ordered.variables[1].name, "#y");
}

TEST_F(VariableSetTest, QuotesComeBackUnchanged) {
    CVariableSet set;
    set.nSoft = 1;
    // The single quotes in formula and note would end an SQL text literal early if they were put
    // into a statement as they stand.
    set.variables.Add(CVariable("#q", "get('A1')+\"it's\"", 100, "O'Neil's note"));
    set.Save(*database);
    // The set left nNo alone, so reading with 0 also relies on that being its default.
    const CVariableSet loaded = Loaded(1, 0);
    ASSERT_EQ(loaded.variables.GetSize(), 1);
    EXPECT_EQ(loaded.variables[0], set.variables[0]);
}

TEST_F(VariableSetTest, AFailingInsertLeavesTheOldRows) {
    CVariableSet set;
    set.nSoft = 1;
    set.variables.Add(CVariable("#old", "1", 4, "旧"));
    set.Save(*database);

    CVariableSet changed;
    changed.nSoft = 1;
    // The name that fits stands before the one that does not, so a save that was not all or
    // nothing could leave "#new" behind or have lost "#old" already.
    changed.variables.Add(CVariable("#new", "2", 4, ""));
    changed.variables.Add(CVariable("#toolongname", "3", 4, ""));  // 12 bytes for CHAR(10)
    EXPECT_THROW(changed.Save(*database), platform::db::DbException);

    const CVariableSet loaded = Loaded(1, 0);
    ASSERT_EQ(loaded.variables.GetSize(), 1);
    EXPECT_EQ(loaded.variables[0].name, "#old");
}

TEST(VariableSetEquality, ComparesVariablesInOrderButNotTheKeys) {
    CVariableSet a;
    a.variables.Add(CVariable("#a", "1", 4, "x"));
    a.variables.Add(CVariable("#b", "2", 4, "y"));
    CVariableSet b = a;
    b.nSoft = 3;
    b.nNo = 9;
    EXPECT_EQ(a.IsEqual(b), 1);

    CVariableSet reordered;
    reordered.variables.Add(a.variables[1]);
    reordered.variables.Add(a.variables[0]);
    EXPECT_EQ(a.IsEqual(reordered), 0);

    // The unary plus turns each lambda into a plain function pointer. Without it the four would
    // have four different types and the braced list could not be deduced. Each change touches one
    // field of the last variable, so a comparison that stopped after the first variable would be
    // caught.
    for (auto change :
         {+[](CVariable& v) { v.name = "#c"; }, +[](CVariable& v) { v.formula = "9"; },
          +[](CVariable& v) { v.type = 5; }, +[](CVariable& v) { v.note = "z"; }}) {
        CVariableSet changed = a;
        change(changed.variables[1]);
        EXPECT_EQ(a.IsEqual(changed), 0);
    }
    // What remains is an exact beginning of a, so only the differing number of variables can tell
    // the two apart.
    CVariableSet shorter = a;
    shorter.variables.RemoveAt(1);
    EXPECT_EQ(a.IsEqual(shorter), 0);
}

TEST(VariableSetFind, GivesTheFirstExactMatch) {
    CVariableSet set;
    set.variables.Add(CVariable("#y", "1", 4, "first"));
    set.variables.Add(CVariable("#Y", "2", 4, "case"));
    // A duplicate of the first name, two places later; Find must stop at index 0 and return the
    // note "first".
    set.variables.Add(CVariable("#y", "3", 4, "second"));
    CVariable found;
    ASSERT_EQ(set.Find("#y", found), 1);
    EXPECT_EQ(found.note, "first");
    ASSERT_EQ(set.Find("#Y", found), 1);
    EXPECT_EQ(found.note, "case");
    EXPECT_EQ(set.Find("#y1", found), 0);
}

TEST(VariableSetDefaults, TheReportDefaultsFitTheirColumns) {
    CVariableSet set;
    AppendReportDefaults(set);
    ASSERT_EQ(set.variables.GetSize(), 25);
    // Without the C++ escapes the formula reads zw()+"\..\"+str(#n-1)+right(zw(),4).
    EXPECT_EQ(set.variables[1],
              CVariable("#z1", "zw()+\"\\..\\\"+str(#n-1)+right(zw(),4)", 5, "上年年度文件名"));
    EXPECT_EQ(set.variables[14], CVariable("#t", "get(#u)", 100, "当前单元格内容"));
    EXPECT_EQ(set.variables[24].name, "#jc");
    // Every default can be saved: names, formulas and notes fit QVVAR's columns.
    QTemporaryDir dir(TestScratchBase() + QStringLiteral("/vars-XXXXXX"));
    auto database = CreateVariableDatabase(dir.path());
    set.nSoft = 3;
    set.nNo = 1;
    set.Save(*database);
    CVariableSet loaded;
    loaded.nSoft = 3;
    loaded.nNo = 1;
    loaded.Load(*database);
    EXPECT_EQ(loaded.variables.GetSize(), 25);
}

}  // namespace
