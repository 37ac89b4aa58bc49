// Row and column edits of a mother table carried into its stored sub-tables when it is saved.

#include <QDir>

#include "platform/app/ScriptedMessages.h"
#include "report/document/VoduDoc.h"
#include "report/document/VoduDocTemplate.h"
#include "tests/report/model/support/ReportStorageFixture.h"
#include "tests/support/CoreMessagesToScript.h"

namespace {

using platform::app::ScriptedMessages;

// A block of columns × rows whose texts are their row-major index ("0", "1", ...).
CVoduData NumberedByIndex(int columns, int rows) {
    CVoduData data;
    data.nColNum = columns;
    data.nRowNum = rows;
    // The loop below runs over cellText.size(), so both dimensions must be set before SizeArrays.
    // Cell (c, r) then holds r * columns + c: a 2 × 2 block reads "0", "1" in its first row and
    // "2", "3" in its second.
    data.SizeArrays();
    for (int i = 0; i < data.cellText.size(); ++i) data.cellText[i] = QString::number(i);
    return data;
}

// Keeps the reports as real files under the fixture's folder and collects the messages shown while
// saving, so a test can check both what a save wrote and what it reported.
class SubTableStructureTest : public ReportStorageFixture {
protected:
    QString File(const QString& name) { return QDir(dir.path()).filePath(name); }
    void WriteSub(const QString& name, int columns, int rows) {
        // Creates the parent folders first, so that a nested name such as "Cost/a/2.bsj" can be
        // written before its folder exists.
        QDir(dir.path()).mkpath(QFileInfo(File(name)).path());
        // A failed ASSERT leaves only this helper; the calling test carries on and fails later at
        // its own checks.
        ASSERT_TRUE(NumberedByIndex(columns, rows).SaveFile(File(name)));
    }
    CVoduData ReadSub(const QString& name) {
        CVoduData data;
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // After a failed load the caller still gets the data and goes on comparing it.
        EXPECT_TRUE(data.LoadFile(File(name), false));
        return data;
    }

    ScriptedMessages messages;
    CoreMessagesToScript coreMessages;
};

}  // namespace

// Replays a list of edits on a plain block without any document or file. The last two arguments
// are the size the mother ended with, which the block must reach too; 0 means success and a
// negative code tells why the replay was refused.
TEST(SubTableReplayTest, EditsReplayInOrderAndBadOnesAreRefused) {
    // Two rows inserted at row 5, then column 0 deleted, on a 3 × 10 block.
    CVoduData block = NumberedByIndex(3, 10);
    // An edit is the start column and row followed by the column and row counts; a positive count
    // inserts and a negative one deletes. Here 3 × 10 becomes 3 × 12 and then 2 × 12, which gives
    // the 24 cells checked below.
    const QList<StructureEdit> edits = {{0, 5, 0, 2}, {0, 0, -1, 0}};
    ASSERT_EQ(CVoduDoc::ReplayStructureEdits(edits, block, 2, 12), 0);
    EXPECT_EQ(block.cellText.size(), 24);
    // With two columns left, index i is cell (i % 2, i / 2), while the texts still carry the old
    // index, row * 3 + column. Index 14 is therefore (0, 7): two rows up and one column right it
    // was (1, 5), and 5 * 3 + 1 = 16.
    EXPECT_EQ(block.cellText[0], QStringLiteral("1"));  // old (1, 0)
    EXPECT_EQ(block.cellText[1], QStringLiteral("2"));
    EXPECT_EQ(block.cellText[8], QStringLiteral("13"));  // (0, 4) is old (1, 4)
    EXPECT_EQ(block.cellText[10], QString());            // the inserted rows are empty
    EXPECT_EQ(block.cellText[13], QString());
    EXPECT_EQ(block.cellText[14], QStringLiteral("16"));  // (0, 7) is old (1, 5)

    // In the -3 and -4 cases the sizes are those the edit would arithmetically lead to, so the
    // size check alone could not refuse them. A start equal to the count is valid for an insert,
    // as in the append case, but not for a delete.
    const struct {
        StructureEdit edit;
        int columns;
        int rows;
        int code;
    } cases[] = {
        {{0, 0, 0, 0}, 3, 10, 0},    // nothing inserted passes
        {{0, 0, 1, -1}, 3, 10, -2},  // counts of different signs
        {{-1, 0, 1, 0}, 4, 10, -3},  // negative start
        {{4, 0, 1, 0}, 4, 10, -3},   // start beyond the columns
        {{3, 10, 0, -1}, 3, 9, -3},  // a delete at the very end
        {{2, 0, -2, 0}, 1, 10, -4},  // deleting past the last column
        {{0, 9, 0, -2}, 3, 8, -4},   // deleting past the last row
        {{3, 10, 1, 1}, 4, 11, 0},   // appending at the end
        {{0, 0, 1, 0}, 3, 10, -5},   // sizes that do not end as the mother's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                         .arg(c.edit.nCol)
                         .arg(c.edit.nRow)
                         .arg(c.edit.nCols)
                         .arg(c.edit.nRows)
                         .toStdString());
        // Each case gets a fresh block, so an edit from one case cannot change the size the next
        // one starts from.
        CVoduData b = NumberedByIndex(3, 10);
        EXPECT_EQ(CVoduDoc::ReplayStructureEdits({c.edit}, b, c.columns, c.rows), c.code);
    }
}

// Starts with three sub-tables of the wrong size and corrects them one at a time; the name
// reported by each failed save shows the order in which they are visited.
TEST_F(SubTableStructureTest, FileSubTablesAreUpdatedBesideFirstThenFolderBeforeSubfolder) {
    ASSERT_TRUE(NumberedByIndex(2, 2).SaveFile(File("Cost.QXR")));
    // Three columns against the mother's two: with the inserted row this one would end as 3 × 3
    // where the mother ends as 2 × 3.
    WriteSub("Cost.BSJ", 3, 2);  // wrong size: named first
    WriteSub("Cost/1.BSJ", 3, 2);
    WriteSub("Cost/a/2.bsj", 3, 2);  // found without regard to case
    CVoduDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(File("Cost.QXR")));
    // The edit is logged by hand beside the matching change to the document. Both must describe
    // the same edit, since the sub-tables follow the log while the mother is saved from its own
    // cells.
    doc.structureEdits.append({0, 1, 0, 1});
    doc.InsertRows(1, 1);
    doc.PushUndo(ReportUndoRecord{}, true, true, true);

    // Tries a save that must fail and returns the first line of its single message, which names
    // the sub-table. It also checks that the edit log and the mother's file are unchanged, so it
    // can be called again after each correction.
    const auto failedName = [&] {
        EXPECT_FALSE(doc.SaveReport(doc.pathName, -1));
        EXPECT_EQ(messages.Texts().size(), 1);
        const QString text = messages.Texts().value(0);
        // Cleared so that the next call counts only its own message.
        messages.Clear();
        EXPECT_EQ(doc.structureEdits.size(), 1);  // the save can be repeated
        EXPECT_EQ(NumberedByIndex(2, 2).cellText, ReadSub("Cost.QXR").cellText);
        return text.left(text.indexOf(u'\n'));
    };
    EXPECT_TRUE(failedName().endsWith(QStringLiteral("/Cost.BSJ")));
    EXPECT_TRUE(messages.Texts().isEmpty());
    WriteSub("Cost.BSJ", 2, 2);
    EXPECT_TRUE(failedName().endsWith(QStringLiteral("Cost/1.BSJ")));
    // This sub-table already fits by now, yet it still has two rows instead of three, because a
    // later one was refused.
    EXPECT_EQ(ReadSub("Cost.BSJ").nRowNum, 2);  // nothing written while one fails
    WriteSub("Cost/1.BSJ", 2, 2);
    EXPECT_TRUE(failedName().endsWith(QStringLiteral("Cost/a/2.bsj")));
    WriteSub("Cost/a/2.bsj", 2, 2);

    ASSERT_TRUE(doc.SaveReport(doc.pathName, -1));
    EXPECT_TRUE(messages.Texts().isEmpty());
    // The log is emptied once the edits are carried over; otherwise the next save would insert the
    // row a second time.
    EXPECT_TRUE(doc.structureEdits.isEmpty());
    for (const char* name : {"Cost.BSJ", "Cost/1.BSJ", "Cost/a/2.bsj"}) {
        SCOPED_TRACE(name);
        const CVoduData sub = ReadSub(name);
        EXPECT_EQ(sub.nRowNum, 3);
        // The new row 1 is blank and the old row 1, "2" and "3", has moved down to row 2.
        EXPECT_EQ(sub.cellText,
                  (QList<QString>{QStringLiteral("0"), QStringLiteral("1"), QString(), QString(),
                                  QStringLiteral("2"), QStringLiteral("3")}));
    }
    EXPECT_EQ(ReadSub("Cost.QXR").nRowNum, 3);
}

TEST_F(SubTableStructureTest, AMotherWithoutSubTablesSavesWithoutAskingOtherWindows) {
    ASSERT_TRUE(NumberedByIndex(2, 2).SaveFile(File("T.QXR")));
    CVoduDocTemplate reports;
    auto* other = qobject_cast<CVoduDoc*>(reports.CreateNewDocument());
    auto* doc = qobject_cast<CVoduDoc*>(reports.CreateNewDocument());
    ASSERT_TRUE(doc->OnOpenDocument(File("T.QXR")));
    // Sharing the path makes the second document look like another window on the same report. With
    // no sub-table to update, that must not hold up the save.
    other->pathName = doc->pathName;
    doc->structureEdits.append({2, 0, 1, 0});
    doc->InsertColumns(2, 1);
    EXPECT_TRUE(doc->SaveReport(doc->pathName, -1));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(ReadSub("T.QXR").nColNum, 3);
}

// The database counterpart: an open sub-table refuses the save, a sub-table that does not fit
// undoes it, and only then does it go through for both A and B.
TEST_F(SubTableStructureTest, DatabaseSubTablesFollowInOneTransactionAndOpenOnesRefuse) {
    CVoduData stored = NumberedByIndex(2, 2);
    stored.sNa = QStringLiteral("表");
    stored.SaveAll(5, QString(), false, *database);
    CVoduData subA = NumberedByIndex(2, 2);
    subA.SaveSubTable(5, QStringLiteral("A"), true, *database);
    CVoduData subB = NumberedByIndex(2, 2);
    subB.SaveSubTable(5, QStringLiteral("B"), true, *database);

    CVoduDocTemplate reports;
    auto* doc = qobject_cast<CVoduDoc*>(reports.CreateNewDocument());
    doc->SetDatabase(database.get());
    doc->bDatabase = 1;
    doc->nNo = 5;
    ASSERT_TRUE(doc->OnOpenDocument(QStringLiteral("5")));
    // The mother goes from 2 × 2 to 2 × 4 and then to 1 × 4. The order of the log matters, as each
    // edit counts its positions from the result of the one before.
    doc->structureEdits.append({0, 0, 0, 2});
    doc->InsertRows(0, 2);
    doc->structureEdits.append({0, 0, -1, 0});
    doc->DeleteRowsColumns(0, 0, 1, 0);

    // Stands for an open window on sub-table A. Report number and sub-number are what tie it to
    // the mother being saved.
    auto* sub = qobject_cast<CVoduDoc*>(reports.CreateNewDocument());
    sub->bDatabase = 1;
    sub->nNo = 5;
    sub->bSubTable = 1;
    sub->sSubNo = QStringLiteral("A");
    sub->GetData().sNa = QStringLiteral("表");
    EXPECT_FALSE(doc->SaveReport(QString(), 5));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("\n    (5)表/A")));
    EXPECT_EQ(doc->structureEdits.size(), 2);
    messages.Clear();
    // As a sub-table of report 6 it no longer stands in the way, so the next failure must come
    // from the stored data.
    sub->nNo = 6;

    // One sub-table that cannot follow keeps every row as it was.
    const QString before = Text("Select group_concat(sValue) From bbInfo6");
    Raw("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(5,'B',3,1,'x')");
    Raw("Update bbInfo Set nColNum=3 Where nNo=5");
    EXPECT_FALSE(doc->SaveReport(QString(), 5));
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().value(0).startsWith(QStringLiteral("(5)表/A\n\n")));
    messages.Clear();
    // Takes back the two changes made above, so that any difference from the earlier texts would
    // have been left by the failed save.
    Raw("Update bbInfo Set nColNum=2 Where nNo=5");
    Raw("Delete From bbInfo6 Where sValue='x'");
    EXPECT_EQ(Text("Select group_concat(sValue) From bbInfo6"), before);

    ASSERT_TRUE(doc->SaveReport(QString(), 5));
    EXPECT_TRUE(messages.Texts().isEmpty());
    for (const char* subNo : {"A", "B"}) {
        SCOPED_TRACE(subNo);
        CVoduData read;
        // The block is given its expected size, 1 × 4, before loading.
        read.nColNum = 1;
        read.nRowNum = 4;
        read.LoadSubTable(5, QString::fromUtf8(subNo), true, *database);
        // Deleting column 0 leaves the old column 1, "1" and "3", below the two inserted blank
        // rows.
        EXPECT_EQ(read.cellText,
                  (QList<QString>{QString(), QString(), QStringLiteral("1"), QStringLiteral("3")}));
    }
}
