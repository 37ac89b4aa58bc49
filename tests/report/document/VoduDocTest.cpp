// The report document: text layers, opening and saving in both forms, the save prompts and
// titles, failed saves that keep every edit, and save as text.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "platform/app/ScriptedMessages.h"
#include "platform/io/Gbk.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "report/document/VoduDoc.h"
#include "report/document/VoduDocTemplate.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/report/model/support/ReportStorageFixture.h"
#include "tests/support/CoreMessagesToScript.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::ScriptedMessages;

// Separates the text layers inside one cell.
const QChar kSep(0x01);

// Empty layers keep their separators, so Cell({"abc", "", "", ""}) and Cell({"abc"}) are different
// strings. The expected values below rely on that.
QString Cell(std::initializer_list<const char*> layers) {
    QStringList parts;
    for (const char* layer : layers) parts << QString::fromUtf8(layer);
    return parts.join(kSep);
}

// A document whose file dialog and password prompt answer from the test.
class TestDoc : public CVoduDoc {
public:
    QString savePath;
    int passwordAnswers = 0;  // bit i: the i-th prompt gets the right password
    int prompts = 0;
    // One entry for each time the file dialog would have opened, so its size also tells how often
    // the document asked for a name.
    QStringList proposed;

protected:
    QString ChooseSaveFile(const QString&, const QString&, const QString& name) override {
        proposed << name;
        return savePath;
    }
    int AskPassword(const QString&, const QString&) override {
        // The counter picks the bit and moves on: with 0b10 the first prompt fails and the second
        // succeeds. Prompts past the set bits fail.
        return (passwordAnswers >> prompts++) & 1;
    }
};

// A 3 × 2 report of the given texts (row by row).
CVoduData Report(const QStringList& texts, int columns = 3, int rows = 2) {
    // Cells without a text stay empty, and texts beyond the last cell are ignored.
    CVoduData data;
    data.nColNum = columns;
    data.nRowNum = rows;
    data.SizeArrays();
    for (int i = 0; i < texts.size() && i < data.cellText.size(); ++i) data.cellText[i] = texts[i];
    return data;
}

class VoduDocTest : public ReportStorageFixture {
protected:
    // Builds a path inside the temporary folder of the fixture, so that tests do not touch each
    // other's files.
    QString File(const QString& name) { return QDir(dir.path()).filePath(name); }

    ScriptedMessages messages;
    CoreMessagesToScript coreMessages;
};

}  // namespace

TEST(VoduDocLayersTest, SubTableTextsStandOnlyUnderBlankOrCommaMotherTexts) {
    // Layer 0 is the mother text and layer 3 the value of the sub-table. A value stands only where
    // the mother text is blank or a comma, so a single space in layer 0 keeps the 7 while x
    // removes it. Writing to a layer beyond the existing ones fills the gap with empty layers, as
    // the last case shows for layer 2.
    const struct {
        QString cell;
        const char* text;
        int layer;
        QString expected;
    } cases[] = {
        {Cell({"abc"}), "7", 3, Cell({"abc", "", "", ""})},          // mother text: dropped
        {Cell({","}), "7", 3, Cell({",", "", "", "7"})},             // only a comma: kept
        {Cell({"", "f"}), "\x1BG7", 3, Cell({"", "f", "", "7"})},    // codes dropped beyond layer 0
        {Cell({"", "f", "a", "7"}), "x", 0, Cell({"x", "f", "a"})},  // new mother text drops it
        {Cell({"", "f", "a", "7"}), " ", 0, Cell({" ", "f", "a", "7"})},
        {Cell({"\x1BGa"}), "b", 2, Cell({"\x1BGa", "", "b"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        EXPECT_EQ(CVoduDoc::SetLayer(c.cell, QString::fromUtf8(c.text), c.layer), c.expected);
    }
    // With true, the style code of layer 0 is put before the text of the other layer, which has
    // none of its own.
    EXPECT_EQ(CVoduDoc::ExtractLayer(Cell({"\x1BGm", "f"}), 1, true), QStringLiteral("\x1BGf"));
    // An empty layer falls back to the mother text, here without its style code. GetPlainLayer has
    // no such fallback: a missing layer and an empty one both read as empty.
    EXPECT_EQ(CVoduDoc::ExtractLayer(Cell({"\x1BGm", ""}), 1, false), QStringLiteral("m"));
    EXPECT_EQ(CVoduDoc::ExtractLayer(Cell({"\x1BGm", "f"}), 1, false), QStringLiteral("f"));
    EXPECT_EQ(CVoduDoc::GetPlainLayer(Cell({"m", "f"}), 2), QString());
    EXPECT_EQ(CVoduDoc::GetPlainLayer(Cell({"m", "f", ""}), 2), QString());
}

TEST(VoduDocLayersTest, DisplayTextFormatsNumbersAfterTheStylePrefix) {
    CVoduDoc doc;
    doc.GetData() =
        Report({QStringLiteral("\x1BG1234.5"), QStringLiteral("12"), QStringLiteral("-")});
    // The pair is the least and greatest number of decimals, so 1234.5 becomes 1,234.50. The style
    // code in front is kept out of the number and put back.
    doc.GetData().cellNumFmt[0] = {2, 2};
    doc.GetData().cellNumFmt[1] = {-1, 2};  // a text cell
    EXPECT_EQ(doc.GetCellDisplayText(0, 0, true, true), QStringLiteral("\x1BG1,234.50"));
    EXPECT_EQ(doc.GetCellDisplayText(1, 0, true, true), QStringLiteral("12"));
    // This cell keeps the default number format, but its text is not a number and passes through
    // unchanged.
    EXPECT_EQ(doc.GetCellDisplayText(2, 0, true, true), QStringLiteral("-"));
    QList<QString> values;
    doc.GetLayerArray(values, 0);
    values[1] = QStringLiteral("99");
    doc.StoreLayerArray(values, 0);
    // Writing the array back unchanged leaves the style code of this cell in place; only the
    // edited cell differs.
    EXPECT_EQ(doc.GetData().cellText[0], QStringLiteral("\x1BG1234.5"));
    EXPECT_EQ(doc.GetData().cellText[1], QStringLiteral("99"));
    // One value for six cells does not fit. The array is refused as a whole, since a partial store
    // would mix old and new values.
    doc.StoreLayerArray(QList<QString>{QStringLiteral("x")}, 0);  // wrong size: nothing
    EXPECT_EQ(doc.GetData().cellText[1], QStringLiteral("99"));
}

TEST_F(VoduDocTest, ASubTableFileTakesItsValuesWhereTheMotherTextLeavesRoom) {
    // The three mother texts stand for the three cases: a real text, a lone comma and an empty
    // cell. Only the last two leave room for a value.
    CVoduData mother = Report({QStringLiteral("abc"), QStringLiteral(","), QString()});
    ASSERT_TRUE(mother.SaveFile(File("T.QXR")));
    // The sub-table files of T.QXR lie in the folder T beside it, which is how T/m.BSJ leads to
    // its mother.
    QDir(dir.path()).mkdir("T");
    CVoduData sub = Report({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ASSERT_TRUE(sub.SaveFile(File("T/m.BSJ")));

    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(File("T/m.BSJ")));
    EXPECT_EQ(doc.bSubTable, 1);
    // Editing goes to the layer of the sub-table values, so the mother texts are not overwritten.
    // The path name is that of the mother all the same.
    EXPECT_EQ(doc.GetEditLayer(), 3);
    EXPECT_EQ(doc.pathName, File("T.QXR"));
    const CVoduData& d = doc.GetData();
    EXPECT_EQ(CVoduData::GetLayer(d.CellText(0, 0), 3), QString());
    EXPECT_EQ(CVoduData::GetLayer(d.CellText(1, 0), 3), QStringLiteral("2"));
    EXPECT_EQ(CVoduData::GetLayer(d.CellText(2, 0), 3), QStringLiteral("3"));

    // Another size is opened only when the user agrees.
    CVoduData small = Report({}, 2, 2);
    ASSERT_TRUE(small.SaveFile(File("T/s.BSJ")));
    // The answer is queued before the file is opened, because the question comes up during the
    // call. The sub-table has 2 columns and the mother 3.
    messages.Answer(IDNO);
    TestDoc refused;
    EXPECT_FALSE(refused.OnOpenDocument(File("T/s.BSJ")));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(
        messages.Texts()[0].endsWith(QStringLiteral("该表和母表的栏、行数目不相等,打开吗?")));
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral(":3栏,2行\n")));
}

TEST_F(VoduDocTest, WrongNamesAndMissingMothersOpenNothing) {
    TestDoc doc;
    // The folder x would need a mother x.QXR, and there is none. The second name fails on its
    // extension, before any mother is looked for.
    EXPECT_FALSE(doc.OnOpenDocument(File("x/a.BSJ")));
    EXPECT_FALSE(doc.OnOpenDocument(File("a.TXT")));
    EXPECT_EQ(messages.Texts(), (QStringList{File("x/a.BSJ") + QStringLiteral("\n\n无母表文件!"),
                                             File("a.TXT") + QStringLiteral("\n\n该文件名无效!")}));
    // Through the template the window goes too.
    CVoduDocTemplate reports;
    EXPECT_EQ(reports.OpenReport(File("x/a.BSJ"), false, -1, QString(), false), nullptr);
    // The failed report must not stay in the list of the template, where it would count as an open
    // document.
    EXPECT_TRUE(reports.GetDocuments().empty());
}

TEST_F(VoduDocTest, AMissingSubTableFileAskedReadOnlyStaysReadOnly) {
    ASSERT_TRUE(Report({QStringLiteral("a")}).SaveFile(File("T.QXR")));
    CVoduDocTemplate reports;
    // The mother exists but T.BSJ does not. The last argument asks for read-only, and the report
    // opens with empty values instead of failing.
    CVoduDoc* doc = reports.OpenReport(File("T.BSJ"), false, -1, QString(), true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->bReadOnly, 1);
    EXPECT_EQ(doc->bSubTable, 1);
    // The save reports success although it writes nothing, so the result alone does not prove that
    // a file exists.
    EXPECT_EQ(doc->SaveToFiles(1), 1);
    EXPECT_FALSE(QFile::exists(File("T.BSJ")));  // read-only writes nothing
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("T.BSJ"));
    doc->OnCloseDocument();
}

TEST_F(VoduDocTest, SavingASubTableWritesItsValuesAndTheMotherWithoutThem) {
    ASSERT_TRUE(Report({QStringLiteral("a"), QString(), QString()}).SaveFile(File("T.QXR")));
    TestDoc doc;
    // T.BSJ does not exist yet; opened for editing, it is created by the save below.
    ASSERT_TRUE(doc.OnOpenDocument(File("T.BSJ")));
    EXPECT_EQ(doc.bReadOnly, 0);
    doc.GetData().nCurCol = 1;
    // The text goes to the current edit layer, which is 3 for a sub-table. The mother cell here is
    // empty, so the value is kept.
    doc.SetCellText(1, 0, QStringLiteral("5"));
    // The undo record is what makes the change count. Setting the text alone would not mark the
    // report as modified.
    doc.PushUndo(ReportUndoRecord{}, true, true, true);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.IsReportModified(), 0);
    CVoduData sub;
    ASSERT_TRUE(sub.LoadFile(File("T.BSJ"), false));
    EXPECT_EQ(sub.CellText(1, 0), QStringLiteral("5"));
    // The sub-table file holds only its own values: the mother text of this cell is not copied
    // into it.
    EXPECT_EQ(sub.CellText(0, 0), QString());
    CVoduData mother;
    ASSERT_TRUE(mother.LoadFile(File("T.QXR"), false));
    // The value must not reach the mother file, which the other sub-tables share.
    EXPECT_EQ(CVoduData::GetLayer(mother.CellText(1, 0), 3), QString());
    EXPECT_EQ(mother.CellText(0, 0), QStringLiteral("a"));
    // The values stay in memory.
    EXPECT_EQ(CVoduData::GetLayer(doc.GetData().CellText(1, 0), 3), QStringLiteral("5"));
}

TEST_F(VoduDocTest, AFailedFileSaveKeepsTheEditsAndTheOldFile) {
    ASSERT_TRUE(Report({QStringLiteral("old")}).SaveFile(File("T.QXR")));
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(File("T.QXR")));
    doc.SetCellText(0, 0, QStringLiteral("new"));
    doc.PushUndo(ReportUndoRecord{}, true, true, true);
    // Adds a change of the row and column counts, which the failed save must keep too. It also
    // selects the wording of the closing question at the end of the test.
    doc.structureEdits.append({0, 1, 0, 1});
    // A folder where the file should go cannot be replaced.
    QDir(dir.path()).mkdir("B.QXR");
    doc.savePath = File("B.QXR");
    EXPECT_EQ(doc.SaveReport(QString(), -1, 1), 0);
    EXPECT_FALSE(messages.Texts().isEmpty());
    // Everything that marks the report as unsaved survives the failure: the counters, the modified
    // state and the structure edits. Clearing any of them before the write succeeds would let the
    // report close without a question.
    EXPECT_EQ(doc.IsReportModified(), 1);
    EXPECT_TRUE(doc.HasCountedChanges());
    EXPECT_EQ(doc.structureEdits.size(), 1);
    CVoduData stored;
    ASSERT_TRUE(stored.LoadFile(File("T.QXR"), false));
    EXPECT_EQ(stored.CellText(0, 0), QStringLiteral("old"));
    // Closing still asks; Cancel keeps the document.
    messages.Clear();
    messages.Answer(IDCANCEL);
    // False means that the report must not be closed, which is how Cancel is passed on.
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("当前报表：\n\n  %1\n\n    的行栏数已被改变，存盘吗？")
                              .arg(File("B.QXR"))});
}

TEST_F(VoduDocTest, SaveOnAReadOnlyOrVanishedMotherFileAsksForANewName) {
    ASSERT_TRUE(Report({QStringLiteral("a")}).SaveFile(File("T.QXR")));
    TestDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(File("T.QXR")));
    doc.SetPathName(QString());
    // The file goes away while the report is open, so Save can no longer write to it and asks once
    // for another name instead of creating T.QXR again.
    QFile::remove(File("T.QXR"));
    doc.savePath = File("N.QXR");
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.proposed.size(), 1);
    EXPECT_TRUE(QFile::exists(File("N.QXR")));
    EXPECT_FALSE(QFile::exists(File("T.QXR")));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("N.QXR"));
}

TEST_F(VoduDocTest, ANewDatabaseReportCancelledInTheSaveDialogStaysNew) {
    CVoduDocTemplate reports;
    // Without a session the document has no year file; this one is given its database first.
    TestDoc doc;
    doc.SetDatabase(database.get());
    doc.bDatabase = 1;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetPathName(QString());
    // The report needs at least one row and one column, because an empty one does not count as
    // modified and closing it would not ask.
    doc.InsertRows(0, 2);
    doc.InsertColumns(0, 2);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("新报表"));
    // The dialog blocks inside DoFileSave, so the second function has to work on it while the
    // first is still running.
    WithModalDialog([&] { EXPECT_FALSE(doc.DoFileSave()); },
                    [](QWidget* dialog) {
                        EXPECT_EQ(dialog->objectName(), QString());
                        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("保存母表"));
                        ClickButton(dialog, IDCANCEL);
                    });
    // Cancelling must not use up a number: -1 still marks a report that was never stored.
    EXPECT_EQ(doc.nNo, -1);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("新报表"));
    messages.Answer(IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("新建报表存盘吗？")});
}

TEST_F(VoduDocTest, AReportWhoseHeaderRowWentIsNumberedAgain) {
    CVoduData stored = Report({QStringLiteral("a")});
    stored.sNa = QStringLiteral("利润表");
    stored.SaveAll(4, QString(), false, *database);
    TestDoc doc;
    doc.SetDatabase(database.get());
    doc.bDatabase = 1;
    doc.nNo = 4;
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral("4")));
    doc.SetPathName(QString());
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("(4)利润表"));
    // Only the header row goes; the other rows of report 4 stay in the database while the document
    // is open under that number.
    database->Execute(QStringLiteral("Delete From bbInfo Where nNo=4"));
    doc.SetCellText(0, 0, QStringLiteral("b"));
    doc.PushUndo(ReportUndoRecord{}, true, true, true);
    // Without a header the report cannot be saved under its number, so Save treats it like a new
    // one and shows the numbering dialog.
    WithModalDialog([&] { EXPECT_TRUE(doc.DoFileSave()); },
                    [](QWidget* dialog) {
                        auto* number =
                            qobject_cast<QLineEdit*>(Control(dialog, CReportSaveDlg::kMotherNo));
                        // The proposal is 5 even though bbInfo no longer has a report 4, so the
                        // old number is not handed out again.
                        EXPECT_EQ(number->text(), QStringLiteral("5"));
                        TypeInto(dialog, CReportSaveDlg::kMotherName, QStringLiteral("利润表"));
                        ClickButton(dialog, IDOK);
                    });
    EXPECT_EQ(doc.nNo, 5);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("(5)利润表"));
    EXPECT_EQ(doc.IsReportModified(), 0);
    CVoduData reread;
    // A fresh read under the new number shows that the edited text was stored there.
    reread.LoadFromDatabase(5, QString(), false, *database);
    EXPECT_EQ(CVoduData::GetLayer(reread.CellText(0, 0), 0), QStringLiteral("b"));
}

TEST_F(VoduDocTest, AFailedDatabaseSaveKeepsTheEditsAndTheRows) {
    CVoduData stored = Report({QStringLiteral("a")});
    stored.sNa = QStringLiteral("表");
    stored.SaveAll(2, QString(), false, *database);
    // All rows are kept for comparison, because a save that stops halfway could leave changes in
    // another table than the one that fails.
    const DatabaseRows before = AllRows();
    TestDoc doc;
    doc.SetDatabase(database.get());
    doc.bDatabase = 1;
    doc.nNo = 2;
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral("2")));
    doc.SetCellText(0, 0, QStringLiteral("b"));
    doc.SetCellText(1, 0, QStringLiteral("c"));
    doc.PushUndo(ReportUndoRecord{}, true, true, true);
    // Set up only now, since storing the report above needs inserts as well. The save fails in the
    // middle, after it has begun.
    RefuseInsertsInto("bbInfo5");
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(doc.IsReportModified(), 1);
    // Whatever the save had already changed must be rolled back.
    EXPECT_EQ(AllRows(), before);
    // The flag has to outlive the failure, because the next attempt saves the same edits again.
    EXPECT_EQ(doc.bCompareOnSave, 1);
}

// A save into the year file with the disk failing at each write, sync and truncate, full or with
// an I/O error (the last sync comes after the journal is finished, the report saved), of edited
// cells and of a row inserted: the message says what the file holds, and the report counts as
// saved exactly when the file holds it.
TEST_F(VoduDocTest, ADatabaseSaveTheDiskFailsUnderSaysWhatTheFileHolds) {
    using namespace platform::db::test;
    const QString path = database->Name();
    // The database is closed, the failing disk put in place and the file opened again, so that
    // this connection writes through it.
    database.reset();
    auto disk = std::make_unique<FailingDisk>();
    database = platform::db::Database::Open(path);
    const struct {
        const char* name;
        bool insertRow;
    } ways[] = {{"edited cells", false}, {"an inserted row", true}};
    // Set by runs whose message says the report was stored despite the fault. Without such a run
    // the test would never reach the case where the fault comes after the save.
    bool sawStored = false;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::unique_ptr<TestDoc> doc;
        bool saveSaid = false;
        // Every run starts from the same stored report, 2 rows with a in the first cell, and a new
        // document with the same edits. The old document goes first, and the messages are cleared
        // after the store so that only those of the save are left.
        const auto reset = [&] {
            doc.reset();
            CVoduData stored = Report({QStringLiteral("a")});
            stored.sNa = QStringLiteral("表");
            stored.SaveAll(2, QString(), false, *database);
            messages.Clear();
            doc = std::make_unique<TestDoc>();
            doc->SetDatabase(database.get());
            doc->bDatabase = 1;
            doc->nNo = 2;
            ASSERT_TRUE(doc->OnOpenDocument(QStringLiteral("2")));
            if (way.insertRow) {
                // The structure edit is added by hand beside the insert, to give the save the same
                // state as a user's insert.
                doc->structureEdits.append({0, 1, 0, 1});
                doc->InsertRows(1, 1);
            }
            doc->SetCellText(0, 0, QStringLiteral("b"));
            doc->PushUndo(ReportUndoRecord{}, true, true, true);
        };
        // Reads through a second connection, so the answer is what the file holds and not what the
        // document or its own connection has in memory.
        const auto inFile = [&] {
            auto reader = platform::db::Database::Open(path);
            CVoduData report;
            report.LoadFromDatabase(2, QString(), false, *reader);
            const bool edited = CVoduData::GetLayer(report.CellText(0, 0), 0) == u"b";
            // The edited text and the inserted row must arrive together: 3 rows with the text b,
            // or 2 rows with the old one. A mixture would be half a save.
            EXPECT_EQ(report.nRowNum, edited && way.insertRow ? 3 : 2) << "half a save";
            return edited;
        };
        // Message, return value, modified state and file must agree. It is used for runs told as
        // stored and is also passed as the last argument.
        const auto saved = [&] {
            EXPECT_TRUE(inFile());
            EXPECT_TRUE(saveSaid);
            EXPECT_EQ(doc->IsReportModified(), 0);
        };
        const int failedRuns = FailEachCall(
            *disk, reset, [&] { saveSaid = doc->DoFileSave(); },
            [&](FailingDisk::Fault fault) {
                // The note about the log is taken out first, so that the single message left is
                // the one about the save.
                const QStringList texts = WithoutLogNote(messages.Texts());
                ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
                const QString shown = texts.front();
                const bool stored = inFile();
                switch (ToldOfFailedRun(shown, fault)) {
                    case Told::Stored:
                        saved();
                        sawStored = true;
                        break;
                    case Told::NotStored:
                        EXPECT_FALSE(stored);
                        EXPECT_FALSE(saveSaid);
                        EXPECT_EQ(doc->IsReportModified(), 1);
                        break;
                    // The message leaves open whether the report was stored, so neither outcome is
                    // demanded of the file. The document must stay modified, so that the edits are
                    // not lost.
                    case Told::Unknown:
                        EXPECT_FALSE(saveSaid);
                        EXPECT_EQ(doc->IsReportModified(), 1);
                        break;
                    case Told::Nothing:
                        break;
                }
            },
            saved);
        // Guards against a loop that never injected a fault and would pass without testing
        // anything.
        EXPECT_GT(failedRuns, 0);
    }
    EXPECT_TRUE(sawStored) << "no fault came after the report was saved";
    // The database is closed before the disk is taken away, because the open connection still
    // works through it. The fixture then gets an ordinary connection back.
    database.reset();
    disk.reset();
    database = platform::db::Database::Open(path);
}

TEST_F(VoduDocTest, PasswordsOfAStoredReport) {
    CVoduData stored = Report({QStringLiteral("a")});
    stored.sNa = QStringLiteral("表");
    stored.sWritePsd = QStringLiteral("W");
    stored.sReadPsd = QStringLiteral("R");
    stored.SaveAll(3, QString(), false, *database);
    // The lowest bit answers the question for the modify password, the next one that for the read
    // password. The second is reached only after the first fails and read-only is accepted.
    const struct {
        int answers;
        int question;  // the answer to "read-only?", 0 for none
        bool opens;
        int readOnly;
    } cases[] = {
        {0b1, 0, true, 0},        // right modify password
        {0b10, IDYES, true, 1},   // cancelled, read-only, right read password
        {0b00, IDYES, false, 1},  // cancelled twice
        {0b0, IDNO, false, 0},    // cancelled, not read-only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        // A script of its own for each case, so the number of messages starts at zero and an
        // unused answer cannot reach the next case.
        ScriptedMessages local;
        if (c.question) local.Answer(c.question);
        TestDoc doc;
        doc.SetDatabase(database.get());
        doc.bDatabase = 1;
        doc.nNo = 3;
        doc.passwordAnswers = c.answers;
        EXPECT_EQ(doc.OnOpenDocument(QStringLiteral("3")), c.opens);
        // Accepting read-only sets the flag at once, so it is 1 in the third case too, although
        // the report does not open.
        EXPECT_EQ(doc.bReadOnly, c.readOnly);
        EXPECT_EQ(local.Texts().size(), c.question ? 1u : 0u);
    }
    // A read-only password alone opens for editing without a question.
    database->Execute(QStringLiteral("Update bbInfo Set sWritePsd='' Where nNo=3"));
    TestDoc doc;
    doc.SetDatabase(database.get());
    doc.bDatabase = 1;
    doc.nNo = 3;
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral("3")));
    // No answer was prepared, so a prompt would also have failed the opening above.
    EXPECT_EQ(doc.prompts, 0);
}

TEST_F(VoduDocTest, SaveAsTextWritesTabsAndSubTableValues) {
    TestDoc doc;
    // The cells cover an empty text, a style code, a sub-table value under an empty mother text
    // and a lone space.
    doc.GetData() = Report({QStringLiteral("a"), QString(), QStringLiteral("\x1BGc"),
                            Cell({"", "", "", "9"}), QStringLiteral(" "), QString()});
    doc.GetData().sNa = QStringLiteral("利润表");
    doc.savePath = File("out.TXT");
    doc.OnSaveAsText();
    QFile file(File("out.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The style code is gone, the value 9 stands in its cell, and the space is written as empty.
    // The file is read in binary mode, so the line ends show as they are stored.
    EXPECT_EQ(file.readAll(), QByteArray("a\t\tc\r\n9\t\t\r\n"));
    EXPECT_TRUE(doc.proposed.front().endsWith(QStringLiteral("/利润表.TXT")));
    doc.bSubTable = 1;
    doc.sSubNo = QStringLiteral("3\\12");
    doc.GetData().sTableNa = QStringLiteral("月");
    // The levels of the sub-table number are joined with a hyphen, so 3\12 with the table name 月
    // gives 3-12月.
    EXPECT_TRUE(doc.ProposedTextFileName().endsWith(QStringLiteral("/利润表(3-12月).TXT")));

    // The folder does not exist, so the file cannot be opened. Exactly one message also shows that
    // the first export gave none.
    doc.savePath = File("none/out.TXT");
    doc.OnSaveAsText();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("不能写入文件：")));
}

TEST(VoduDocTitleTest, LongTitlesAreCutWithoutSplittingACharacter) {
    CVoduDoc doc;
    const QString ascii = QString(31, u'a');
    doc.SetTitle(ascii);
    // 31 letters are over the limit of 30, so 28 are kept and three dots follow. 30 letters pass
    // unchanged, as the last check shows.
    EXPECT_EQ(doc.GetTitle(), QString(28, u'a') + QStringLiteral("..."));
    // This has only 29 characters, but each Chinese one counts as two bytes: 27 + 4 = 31. Cutting
    // at 28 would split 中, so the cut falls back to 27.
    const QString straddling = QString(27, u'a') + QStringLiteral("中文");
    doc.SetTitle(straddling);
    EXPECT_EQ(doc.GetTitle(), QString(27, u'a') + QStringLiteral("..."));
    doc.SetTitle(QString(30, u'b'));
    EXPECT_EQ(doc.GetTitle(), QString(30, u'b'));
}

TEST(VoduDocTitleTest, PromptsAndTitlesFollowTheForm) {
    CVoduDoc doc;
    doc.GetData().sNa = QStringLiteral("利润表");
    doc.bDatabase = 1;
    doc.nNo = 7;
    // An empty path makes the document build its title from the current number and name. It has to
    // be called again after each change of these fields.
    doc.SetPathName(QString());
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("(7)利润表"));
    EXPECT_EQ(doc.SaveModifiedPrompt(),
              QStringLiteral("当前报表：\n\n  (7)利润表\n\n    已被改变，存盘吗？"));
    doc.bSubTable = 1;
    doc.sSubNo = QStringLiteral("3\\1");
    doc.SetPathName(QString());
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("(7)利润表\\3\\1"));
    // One entry is enough for the wording that speaks of changed rows and columns.
    doc.structureEdits.append(StructureEdit{});
    EXPECT_EQ(doc.SaveModifiedPrompt(),
              QStringLiteral("当前报表：\n\n  (7)利润表\\3\\1\n\n    的行栏数已被改变，存盘吗？"));
    doc.bDatabase = 0;
    doc.structureEdits.clear();
    doc.pathName = QStringLiteral("/a/T.QXR");
    doc.subPathName = QStringLiteral("/a/T/1.BSJ");
    // In the file form the prompt lists both paths, the mother first, each on its own line.
    EXPECT_EQ(doc.SaveModifiedPrompt(),
              QStringLiteral("当前报表：\n\n  /a/T.QXR\n  /a/T/1.BSJ\n\n    已被改变，存盘吗？"));
    doc.bSubTable = 0;
    doc.pathName.clear();
    doc.SetPathName(QString());
    // A new report has its own title in each form: 新报表文件 for files, 新报表 for the database.
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("新报表文件"));
    EXPECT_EQ(doc.SaveModifiedPrompt(), QStringLiteral("新建报表存盘吗？"));
    // An empty or read-only report never counts as modified.
    EXPECT_EQ(doc.IsReportModified(), 0);
    doc.InsertRows(0, 1);
    doc.InsertColumns(0, 1);
    // With one row and one column the report is no longer empty, so the inserts now count.
    EXPECT_EQ(doc.IsReportModified(), 1);
    doc.bReadOnly = 1;
    EXPECT_EQ(doc.IsReportModified(), 0);
}

TEST_F(VoduDocTest, OpenReportsHideTheMainBarsAndTheLastToCloseShowsThemButTheInformationBar) {
    // Declared before the template, so the main window is still there when the template is
    // destroyed.
    CQvMainFrm main;
    ASSERT_TRUE(main.Create());
    // The window has to be shown, because Qt calls a bar visible only when its parent is.
    // Otherwise the checks for hidden bars would pass without meaning.
    ShowActive(&main);
    ASSERT_TRUE(Report({QStringLiteral("a")}).SaveFile(File("T.QXR")));
    CVoduDocTemplate reports;
    CVoduDoc* first = reports.OpenReport(File("T.QXR"), false, -1, QString(), false);
    // An empty name opens a new report, which gives the second of the two open documents.
    CVoduDoc* second = reports.OpenReport(QString(), false, -1, QString(), false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("T.QXR"));
    EXPECT_EQ(second->GetTitle(), QStringLiteral("新报表文件"));
    for (QWidget* bar : std::initializer_list<QWidget*>{main.GetModuleBar(), main.GetOutBox(),
                                                        main.statusBar(), main.GetToolBar()})
        EXPECT_FALSE(bar->isVisible());
    first->OnCloseDocument();
    // One report is still open, so the bars must stay hidden.
    EXPECT_FALSE(main.GetToolBar()->isVisible());
    second->OnCloseDocument();
    EXPECT_TRUE(main.GetToolBar()->isVisible());
    EXPECT_TRUE(main.statusBar()->isVisible());
    // This bar may come back only after further events are handled, so the check waits for it
    // while the others are read directly.
    QTRY_VERIFY(main.GetModuleBar()->isVisible());
    EXPECT_FALSE(main.GetOutBox()->isVisible());
}
