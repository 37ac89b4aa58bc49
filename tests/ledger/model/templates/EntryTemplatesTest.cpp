// Entry-template storage: numbers kept unique by counting, lines moving and going with their
// template in one transaction, F decoded and encoded, numbers refused before they reach SQL.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/data/SingleQueries.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "platform/db/Database.h"

using platform::db::Database;

namespace {

// Checks the entry-template storage functions against a real year file, made new for every test in
// a temporary folder, so no row or trigger reaches another test. Templates are rows of AutDir
// keyed by N; their lines are rows of AutCer keyed by N and RN. The tests write through the
// storage functions, then read back through the load functions or by plain counts. The counts
// matter after a refusal or an exception, where they show that neither table was left half
// changed.
class EntryTemplateStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = Database::Create(dir.path() + QStringLiteral("/2007.kvd"));
        CreateLedgerTables(*db);
    }
    // The number is text, as the storage functions take it, so a test can also pass one that is
    // not made of digits.
    static EntryTemplateRecord Template(const char* n, const char* name, int bz = 0) {
        return {QString::fromUtf8(n), QString::fromUtf8(name), bz};
    }
    static EntryTemplateLineRecord Line(const char* rn, const char* memo = "\"摘要\"",
                                        int direction = 1, int choice = 0) {
        return {QString::fromUtf8(rn),
                QString::fromUtf8(memo),
                "1001",
                direction,
                choice,
                "yjm(1001)",
                ""};
    }
    // The number goes into the SQL unquoted, so pass digits only.
    int Lines(const char* n) {
        return QuerySingleLong(*db,
                               QStringLiteral("Select Count(*) From AutCer Where N=%1").arg(n));
    }
    // Declared before db, so it is destroyed after it: the database is closed before its folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

TEST_F(EntryTemplateStore, NumbersAreProposedAndKeptUnique) {
    EXPECT_EQ(NextEntryTemplateNumber(*db), 1);
    EXPECT_EQ(NextEntryTemplateLineNumber("1", *db), 1);
    ASSERT_TRUE(InsertEntryTemplate(Template("5", "计提", 3), *db));
    EXPECT_FALSE(InsertEntryTemplate(Template("5", "另一个"), *db));
    // One past the highest number in use, not the count plus one, which would be 2 here.
    EXPECT_EQ(NextEntryTemplateNumber(*db), 6);

    for (const char* rn : {"1", "2", "3"}) ASSERT_TRUE(InsertEntryTemplateLine("5", Line(rn), *db));
    EXPECT_FALSE(InsertEntryTemplateLine("5", Line("2"), *db));
    EXPECT_TRUE(InsertEntryTemplateLine("6", Line("2"), *db));  // another template's number
    DeleteEntryTemplateLine("5", "2", *db);
    EXPECT_EQ(NextEntryTemplateLineNumber("5", *db), 4);  // not 2
    EXPECT_FALSE(UpdateEntryTemplateLine("5", "3", Line("1"), *db));
    EXPECT_TRUE(UpdateEntryTemplateLine("5", "3", Line("7", "\"改\""), *db));
    CEntryTemplateLineArray lines;
    EXPECT_EQ(LoadEntryTemplateLines("5", lines, *db), 2);
    EXPECT_EQ(lines[1].RN, "7");
    EXPECT_EQ(lines[1].MRY, "\"改\"");
    EXPECT_EQ(FindEntryTemplateLineIndex("7", lines), 1);
    // A number not found gives 0, which is also the index of the first line.
    EXPECT_EQ(FindEntryTemplateLineIndex("9", lines), 0);

    CEntryTemplateArray templates;
    EXPECT_EQ(ListEntryTemplates(templates, *db), 1);
    EXPECT_EQ(templates[0], Template("5", "计提", 3));
    EXPECT_EQ(FindEntryTemplateIndex("9", templates), 0);
}

TEST_F(EntryTemplateStore, RenumberingAndDeletingCarryTheLines) {
    ASSERT_TRUE(InsertEntryTemplate(Template("5", "五"), *db));
    ASSERT_TRUE(InsertEntryTemplate(Template("6", "六"), *db));
    for (const char* rn : {"1", "2"}) ASSERT_TRUE(InsertEntryTemplateLine("5", Line(rn), *db));
    ASSERT_TRUE(InsertEntryTemplateLine("6", Line("1"), *db));

    // onto a number in use: refused, nothing moves
    EXPECT_FALSE(UpdateEntryTemplate("5", Template("6", "五"), *db));
    EXPECT_EQ(Lines("5"), 2);
    EXPECT_EQ(Lines("6"), 1);
    // the name alone: the lines stay
    EXPECT_TRUE(UpdateEntryTemplate("5", Template("5", "五改", 2), *db));
    EXPECT_EQ(Lines("5"), 2);
    EXPECT_TRUE(UpdateEntryTemplate("5", Template("7", "七"), *db));
    EXPECT_EQ(Lines("5"), 0);
    EXPECT_EQ(Lines("7"), 2);

    // A failure while the lines move leaves the template where it was.
    db->Execute(
        QStringLiteral("Create Trigger refuse Before Update On AutCer Begin "
                       "Select Raise(Abort, 'refused'); End"));
    // The trigger fires for each updated row, so template 7 must have lines here for the
    // renumbering to fail. The counts that follow hold only if the change to AutDir and the change
    // to AutCer stand or fall together.
    EXPECT_THROW(UpdateEntryTemplate("7", Template("8", "八"), *db), platform::db::DbException);
    EXPECT_EQ(QuerySingleLong(*db, "Select Count(*) From AutDir Where N=7"), 1);
    EXPECT_EQ(Lines("7"), 2);
    // Dropped because the next trigger takes the same name.
    db->Execute(QStringLiteral("Drop Trigger refuse"));
    db->Execute(
        QStringLiteral("Create Trigger refuse Before Delete On AutCer Begin "
                       "Select Raise(Abort, 'refused'); End"));
    EXPECT_THROW(DeleteEntryTemplate("7", *db), platform::db::DbException);
    EXPECT_EQ(QuerySingleLong(*db, "Select Count(*) From AutDir Where N=7"), 1);
    db->Execute(QStringLiteral("Drop Trigger refuse"));

    DeleteEntryTemplate("7", *db);
    EXPECT_EQ(Lines("7"), 0);
    EXPECT_EQ(QuerySingleLong(*db, "Select Count(*) From AutDir"), 1);
}

TEST_F(EntryTemplateStore, DirectionAndChoiceInF) {
    ASSERT_TRUE(InsertEntryTemplate(Template("1", "一"), *db));
    // Written by plain SQL to fix the stored form: the sign of F is the direction, and a size of 2
    // instead of 1 means choice 1. So -2 reads as direction -1, choice 1.
    db->Execute("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU) Values(1,1,'','1001',-2,'1','')");
    db->Execute("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU) Values(1,2,'','1001',1,'1','')");
    CEntryTemplateLineArray lines;
    ASSERT_EQ(LoadEntryTemplateLines("1", lines, *db), 2);
    EXPECT_EQ(lines[0].direction, -1);
    EXPECT_EQ(lines[0].choice, 1);  // 在使用子目
    EXPECT_EQ(lines[1].direction, 1);
    EXPECT_EQ(lines[1].choice, 0);
    // Saved under its own number, which must not count as taken by another line. Encoding has to
    // give -2 again.
    EXPECT_TRUE(UpdateEntryTemplateLine("1", "1", lines[0], *db));
    EXPECT_EQ(QuerySingleLong(*db, "Select F+0 From AutCer Where RN=1"), -2);
    EXPECT_EQ(lines[1].StoredF(), 1);
}

TEST_F(EntryTemplateStore, TextsAreBoundAndNumbersMustBeDigits) {
    const EntryTemplateRecord quoted = Template("1", "O'Brien's");
    ASSERT_TRUE(InsertEntryTemplate(quoted, *db));
    EntryTemplateLineRecord line = Line("1", "\"It's\"");
    // Pasted into SQL, this quote would end the literal and the dashes would comment out the rest;
    // bound, it comes back unchanged.
    line.KNO = "1001';--";
    line.FML = "yjm(\"1001'\")";
    ASSERT_TRUE(InsertEntryTemplateLine("1", line, *db));
    EntryTemplateRecord read;
    EXPECT_EQ(LoadEntryTemplate(read, "1", *db), "O'Brien's");
    CEntryTemplateLineArray lines;
    LoadEntryTemplateLines("1", lines, *db);
    EXPECT_EQ(lines[0], line);

    // The last entry is a full-width digit one, which QChar::isDigit accepts, so only ASCII digits
    // may pass. "1 Or 1=1" in a Where clause would match every row.
    for (const char* bad : {"", "1 ", "1;", "0x1", "1 Or 1=1", "-1", "１"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(InsertEntryTemplate(Template(bad, "x"), *db));
        EXPECT_FALSE(UpdateEntryTemplate("1", Template(bad, "x"), *db));
        EXPECT_FALSE(InsertEntryTemplateLine("1", Line(bad), *db));
        EXPECT_TRUE(LoadEntryTemplate(read, bad, *db).isEmpty());
        // Nothing is returned to check; the counts after the loop show that no row went.
        DeleteEntryTemplate(bad, *db);
    }
    EXPECT_EQ(QuerySingleLong(*db, "Select Count(*) From AutDir"), 1);
    EXPECT_EQ(QuerySingleLong(*db, "Select Count(*) From AutCer"), 1);
}

TEST_F(EntryTemplateStore, CopyingBetweenYearFiles) {
    auto other = Database::Create(dir.path() + QStringLiteral("/2008.kvd"));
    CreateLedgerTables(*other);
    ASSERT_TRUE(InsertEntryTemplate(Template("2", "二's", 4), *db));
    for (const char* rn : {"1", "3"}) ASSERT_TRUE(InsertEntryTemplateLine("2", Line(rn), *db));

    // The target file comes before the source file.
    EXPECT_TRUE(CopyEntryTemplate("2", *other, *db));
    EntryTemplateRecord copied;
    EXPECT_EQ(LoadEntryTemplate(copied, "2", *other), "二's");
    EXPECT_EQ(copied.bz, 4);
    CEntryTemplateLineArray lines;
    EXPECT_EQ(LoadEntryTemplateLines("2", lines, *other), 2);

    // a number the target has: neither the template nor its lines
    ASSERT_TRUE(InsertEntryTemplate(Template("9", "九"), *db));
    ASSERT_TRUE(InsertEntryTemplateLine("9", Line("1"), *db));
    ASSERT_TRUE(InsertEntryTemplate(Template("9", "目标"), *other));
    // The number alone decides: the names differ, yet the copy is refused and the target keeps its
    // own template without gaining lines.
    EXPECT_FALSE(CopyEntryTemplate("9", *other, *db));
    EXPECT_EQ(QuerySingleText(*other, "Select RTrim(NA) From AutDir Where N=9"), "目标");
    EXPECT_EQ(QuerySingleLong(*other, "Select Count(*) From AutCer Where N=9"), 0);

    EXPECT_TRUE(CopyEntryTemplateLine("9", *other, "2", "3", *db));
    EXPECT_FALSE(CopyEntryTemplateLine("9", *other, "2", "3", *db));  // taken now
    EXPECT_FALSE(CopyEntryTemplateLine("9", *other, "2", "2", *db));  // no such line
    EXPECT_EQ(QuerySingleLong(*other, "Select Count(*) From AutCer Where N=9 And RN=3"), 1);
}

}  // namespace
