// Dialogs 942 (where each data set's business data file lies) and 944 (which voucher kind is in
// use), driven by control id: what they store in both files and what they log.

#include <QDir>

#include "business/sourcedlg/GeneratorSelectDlg.h"
#include "business/sourcedlg/GeneratorSourceDlg.h"
#include "tests/business/support/BusinessDataFile.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/CMaskedEdit.h"

using namespace platform::app;

namespace {

// Drives the source and the kind dialog and checks what each leaves behind. The source dialog
// writes the typed mask to the ledger's SysCsTab under 9130 and the ledger's folder into the
// business data file; the kind dialog keeps the chosen index under 9131. Their log rows are
// counted under codes 109 and 111. The counts accumulate within a test, so each expected number
// includes the earlier confirmations.
class GeneratorDialogs : public BusinessFixture {
protected:
    int LogRows(int code) {
        return QuerySingleLong(
            *app.GetLogDatabase(),
            QStringLiteral("Select Count(*) From QvLog Where nTaskID=%1").arg(code));
    }
    QString Stored(int cs, int csn) {
        return Text(QStringLiteral("Select Trim(CsVal) From SysCsTab Where Cs=%1 And CsN=%2")
                        .arg(cs)
                        .arg(csn));
    }
    int StoredCount(int cs) {
        return Count(QStringLiteral("Select Count(*) From SysCsTab Where Cs=%1").arg(cs));
    }
    // Opens a connection of its own, as the file may have been moved and the fixture's connection
    // closed by then; it is released again on return.
    QString LedgerMaskIn(const QString& dataFile) {
        auto database = platform::db::Database::Open(dataFile);
        return QuerySingleText(*database, "Select Trim(CsVal) From SysCsTab Where Cs=0 And CsN=0");
    }
};

TEST_F(GeneratorDialogs, SourceDialogStoresTheTypedMaskAndTheLedgersFolder) {
    CGeneratorSourceDlg dialog(Db());
    ShowActive(&dialog);
    EXPECT_EQ(qobject_cast<QLabel*>(Control(&dialog, 1000))->text(), QStringLiteral("存货账套："));
    // No mask has been stored yet, so the edit shows the default.
    EXPECT_EQ(dialog.GetEdit(0)->text(), QStringLiteral(".\\*.CHD"));
    EXPECT_EQ(dialog.GetEdit(0)->objectName(), QStringLiteral("1001"));
    ExpectScreenshot(&dialog, "generator_source_942");
    ClickButton(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Stored(9130, 0), QStringLiteral(".\\*.CHD"));  // what was typed, not the path found
    data.reset();
    EXPECT_EQ(LedgerMaskIn(DataFilePath()), app.Folder() + QStringLiteral("/*.kvd"));
    EXPECT_EQ(LogRows(109), 1);
}

TEST_F(GeneratorDialogs, SourceDialogRefusesAFileThatIsNotTheYears) {
    // A business data file of another year, given by its full path.
    data.reset();
    // Only the name changes; the content is still that of the 2007 file. It is the title 2006 that
    // makes the dialog refuse it.
    const QString other = app.Folder() + QStringLiteral("/2006.CHD");
    ASSERT_TRUE(QFile::rename(DataFilePath(), other));
    CGeneratorSourceDlg dialog(Db());
    ShowActive(&dialog);
    dialog.GetEdit(0)->clear();
    TypeInto(&dialog, 1001, other);
    ClickButton(&dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据文件“%1”描述不正确！").arg(other)});
    // A refused file leaves no mask behind, though the attempt itself is logged.
    EXPECT_EQ(StoredCount(9130), 0);
    EXPECT_EQ(LogRows(109), 1);  // logged whatever the result
    EXPECT_TRUE(dialog.GetEdit(0)->hasFocus());

    // A mask in another folder finds the year's file there.
    QDir(app.Folder()).mkdir(QStringLiteral("存货"));
    const QString folder = app.Folder() + QStringLiteral("/存货");
    // The same file under the year's title again, now in a subfolder, so a mask ending in *.CHD
    // can find it by the year.
    ASSERT_TRUE(QFile::rename(other, folder + QStringLiteral("/2007.CHD")));
    messages.Clear();
    dialog.GetEdit(0)->clear();
    TypeInto(&dialog, 1001, folder + QStringLiteral("\\*.CHD"));
    ClickButton(&dialog, IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Stored(9130, 0), folder + QStringLiteral("\\*.CHD"));
    // The mask written into the data file points to the ledger's folder, not to the folder the
    // data file was moved to.
    EXPECT_EQ(LedgerMaskIn(folder + QStringLiteral("/2007.CHD")),
              app.Folder() + QStringLiteral("/*.kvd"));
    EXPECT_EQ(LogRows(109), 2);
}

TEST_F(GeneratorDialogs, SelectDialogStoresRemovesAndKeepsTheKind) {
    // The stored value is an index into the list of nine kinds, so 2 selects the third row.
    ChooseKind(2);
    {
        CGeneratorSelectDlg dialog(Db());
        ShowActive(&dialog);
        EXPECT_EQ(dialog.GetList()->GetItemCount(), 9);
        EXPECT_EQ(dialog.GetList()->GetColumnName(0), QStringLiteral("凭证生成器"));
        EXPECT_EQ(dialog.GetList()->GetFirstSelected(), 2);
        EXPECT_FALSE(dialog.GetList()->GetItemImage(0) < 0);
        ExpectScreenshot(&dialog, "generator_select_944");
        ClickButton(&dialog, IDOK);  // the stored kind: nothing written, nothing logged
        EXPECT_EQ(LogRows(111), 0);
        EXPECT_EQ(Stored(9131, 1), QStringLiteral("2"));
    }
    {
        // Each dialog lives in its own block, so the one before is destroyed and this one starts
        // from what is stored.
        CGeneratorSelectDlg dialog(Db());
        ShowActive(&dialog);
        DoubleClickRow(*dialog.GetList(), 5);  // opening a row confirms
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(Stored(9131, 1), QStringLiteral("5"));
        EXPECT_EQ(LogRows(111), 1);
    }
    {
        CGeneratorSelectDlg dialog(Db());
        ShowActive(&dialog);
        // Clearing the selection is how a user gives up the generator: OK then deletes the 9131
        // row instead of storing an index, and this counts as a change, bringing the log to 2.
        dialog.GetList()->DeselectAllItems();
        ClickButton(&dialog, IDOK);  // no selection removes the stored kind
        EXPECT_EQ(StoredCount(9131), 0);
        EXPECT_EQ(LogRows(111), 2);
    }
    // The list has rows 0 to 8, so 42 matches none; the dialog must still open, with nothing
    // selected.
    ChooseKind(42);
    CGeneratorSelectDlg dialog(Db());
    ShowActive(&dialog);
    EXPECT_EQ(dialog.GetList()->GetFirstSelected(), -1);  // an index outside the list
}

}  // namespace
