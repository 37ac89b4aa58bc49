// Dialog 795: one SQL statement on the open year data file, committed or rolled back after it
// ran; Selects show their rows; scripts are read from and saved to ".sql" files.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/data/SingleQueries.h"
#include "platform/app/Message.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"
#include "shell/sql/SqlMaintenanceDlg.h"
#include "shell/sql/SqlRowsModel.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"

namespace {

using platform::app::IDNO;
using platform::app::IDYES;
using platform::app::MB_ICONQUESTION;
using platform::app::MB_ICONSTOP;
using platform::db::DbError;

// Runs the dialog against the fixture's open year file, with message boxes answered from a script.
// A test queues its answer before the click, because the question is asked while the click is
// still running.
class SqlMaintenanceDlgTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        // The dialog takes the open database, so the base class must have set it up first.
        dialog = std::make_unique<CSqlMaintenanceDlg>(app.GetDataFileDatabase());
        ShowActive(dialog.get());
    }

    // Replaces the whole statement and presses button 1, which runs it. By the time this returns,
    // the messages have been shown and answered, so a test can check the outcome at once.
    void Run(const QString& sql) {
        Edit()->setPlainText(sql);
        ClickButton(dialog.get(), 1);
    }
    QPlainTextEdit* Edit() {
        return qobject_cast<QPlainTextEdit*>(Control(dialog.get(), CSqlMaintenanceDlg::kSqlEdit));
    }
    // Reads the name from the database and not from the dialog, so it tells what was really
    // stored; RTrim drops any padding of the CHAR column.
    QString Name102() { return Text(QStringLiteral("Select RTrim(NA) From OPR Where OPNO='102'")); }

    // Runs the button and answers the file dialog it opens: checks the proposed name, then
    // chooses the path.
    void ChooseFile(int button, const QString& path) {
        WithModalDialog([&] { ClickButton(dialog.get(), button); },
                        [&](QWidget* modal) {
                            auto* files = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(files, nullptr);
                            // This is the object name Qt gives the name field of its own file
                            // dialog; the system's native dialog has no such child.
                            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                            ASSERT_NE(name, nullptr);
                            EXPECT_EQ(name->text(), QStringLiteral("××单位"));
                            name->setText(path);
                            // QFileDialog makes done() protected, so the call goes through
                            // QDialog, where it is public; being virtual, it still runs
                            // QFileDialog's version. Going round accept() skips its checks of the
                            // typed name, such as the question before overwriting.
                            static_cast<QDialog*>(files)->done(QDialog::Accepted);
                        });
    }

    // As a member of the derived class it is destroyed before the members inherited from
    // AdminFixture, so the dialog goes before the app whose database it uses.
    std::unique_ptr<CSqlMaintenanceDlg> dialog;
};

TEST_F(SqlMaintenanceDlgTest, AChangeIsCommittedOnlyWhenTheUserSaysYes) {
    // No comes first: the old name must still be there and no transaction left open, which shows
    // that the statement was rolled back and not merely left pending.
    messages.Answer(IDNO);
    Run(QStringLiteral("Update OPR Set NA='改名' Where OPNO='102'"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("SQL语句处理完毕！提交吗？"));
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONQUESTION);
    EXPECT_EQ(Name102(), QStringLiteral("×××"));
    EXPECT_EQ(Db().TransDepth(), 0);
    EXPECT_TRUE(dialog->isVisible());

    messages.Answer(IDYES);
    // The statement is still in the editor, so a second click runs the same Update again, this
    // time to be committed.
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(Name102(), QStringLiteral("改名"));
    EXPECT_EQ(Db().TransDepth(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SqlMaintenanceDlgTest, AStatementTheEngineRefusesShowsItsErrorAndChangesNothing) {
    // An unknown table, a name of nine characters for a column of eight, an unknown column in a
    // Delete, and an empty statement. Each must end in one error message in place of the commit
    // question.
    const QString refused[] = {
        QStringLiteral("Update Nowhere Set NA='x'"),
        QStringLiteral("Update OPR Set NA='名字太长了的操作员' Where OPNO='102'"),  // > CHAR(8)
        QStringLiteral("Delete From OPR Where OPNO='102' Or Nonsense"),
        QString(),
    };
    for (const QString& sql : refused) {
        // Messages add up over the test, so they are cleared for the count of one to hold in each
        // round.
        messages.Clear();
        Run(sql);
        ASSERT_EQ(messages.Shown().size(), 1u) << sql.toStdString();
        EXPECT_FALSE(messages.Shown()[0].text.isEmpty());
        EXPECT_NE(messages.Shown()[0].text, QStringLiteral("SQL语句处理完毕！提交吗？"));
        EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
        EXPECT_EQ(Name102(), QStringLiteral("×××"));
        // Both operators must remain, which also shows that the refused Delete removed neither of
        // them.
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR")), 2);
        EXPECT_EQ(Db().TransDepth(), 0);
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(SqlMaintenanceDlgTest, EngineErrorsAreSaidInChineseBeforeTheEnginesText) {
    // Each case pairs a statement with the error kind it should be sorted into and a piece of the
    // engine's own wording. The last one is a Select, so reading is held to the same form as
    // changing.
    const struct {
        QString sql;
        DbError kind;
        const char* engine;  // part of the engine's own text
    } cases[] = {
        {QStringLiteral("Update Nowhere Set NA='x'"), DbError::NoSuchTable, "no such table"},
        {QStringLiteral("Update OPR Set Nocolumn='x'"), DbError::NoSuchColumn, "no such column"},
        {QStringLiteral("Update OPR Set NA='名字太长了的操作员'"), DbError::RefusedValue,
         "CHECK constraint failed"},
        {QStringLiteral("Updat OPR Set NA='x'"), DbError::Syntax, "syntax error"},
        {QStringLiteral("Select * From Nowhere"), DbError::NoSuchTable, "no such table"},
    };
    for (const auto& c : cases) {
        messages.Clear();
        Run(c.sql);
        ASSERT_EQ(messages.Shown().size(), 1u) << c.sql.toStdString();
        const QString text = messages.Shown()[0].text;
        // The message is the Chinese sentence for the kind, a line break, then the engine's text.
        // For "Updat OPR" that means the sentence for Syntax first and "syntax error" somewhere
        // after it.
        EXPECT_TRUE(text.startsWith(platform::db::EngineErrorSentence(c.kind) + u'\n'))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.engine))) << text.toStdString();
    }
}

TEST_F(SqlMaintenanceDlgTest, TheNumberOfChangedRowsIsShownBeforeTheQuestion) {
    auto* changed = qobject_cast<QLabel*>(Control(dialog.get(), CSqlMaintenanceDlg::kChangedRows));
    ASSERT_NE(changed, nullptr);
    messages.Answer(IDNO);
    // Setting NA to itself alters no value, yet both rows of OPR count as changed, so the label
    // says 2.
    Run(QStringLiteral("Update OPR Set NA=NA"));
    ASSERT_EQ(messages.Texts(), QStringList{QStringLiteral("SQL语句处理完毕！提交吗？")});
    EXPECT_EQ(changed->text(), QStringLiteral("2 行数据被更改。"));
    messages.Answer(IDNO);
    // Creating a table changes no rows, so the label must go to 0 and not keep the 2 of the
    // statement before. Answering No takes the new table back as well.
    Run(QStringLiteral("Create Table Extra(A Long)"));
    EXPECT_EQ(changed->text(), QStringLiteral("0 行数据被更改。"));
    EXPECT_FALSE(Db().HasTable(QStringLiteral("Extra")));
    // No answer is queued, since a refused statement asks nothing; the label is emptied so that an
    // old count does not stand beside an error.
    Run(QStringLiteral("Update Nowhere Set A=1"));
    EXPECT_TRUE(changed->text().isEmpty());
}

// Each statement reaches beyond the open file or weakens it: refused with the confinement's
// message, the file, the other files and the connection as they were.
TEST_F(SqlMaintenanceDlgTest, EscapesFromTheOpenFileAreRefused) {
    MakeYearFile(app, YearPath(2006), 2006);
    const QString other = YearPath(2006);
    const QString params = app.GetParamDatabase()->Name();
    // They fall into groups: reaching other files, changing the connection's settings, loading
    // code, and ending or nesting the transaction the dialog runs statements in. "DETACH o" must
    // be refused as not allowed although nothing named o is attached.
    const QString escapes[] = {
        "ATTACH '" + other + "' AS o",
        "ATTACH '" + params + "' AS p",
        "ATTACH '" + app.Folder() + "/new.kvd' AS n",
        "DETACH o",
        "VACUUM",
        "VACUUM INTO '" + app.Folder() + "/copy.kvd'",
        QStringLiteral("PRAGMA journal_mode=OFF"),
        QStringLiteral("PRAGMA writable_schema=1"),
        QStringLiteral("PRAGMA synchronous=OFF"),
        QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"),
        QStringLiteral("PRAGMA foreign_keys=ON"),
        QStringLiteral("select load_extension('libx.so')"),
        QStringLiteral("COMMIT"),
        QStringLiteral("ROLLBACK"),
        QStringLiteral("SAVEPOINT x"),
    };
    // Sums up the open file and the parameter database in one text, from row counts and table
    // names, so a single comparison after each statement notices a change in either.
    const auto state = [&] {
        return Text(QStringLiteral("Select Count(*) From SysCsTab")) + u',' +
               QString::number(Count(QStringLiteral("Select Count(*) From OPR"))) + u',' +
               app.GetParamDatabase()->TableNames().join(u' ') + u',' +
               QString::number(QuerySingleLong(*app.GetParamDatabase(),
                                               QStringLiteral("Select Count(*) From SysCsTab")));
    };
    const QString before = state();
    // The other year is counted through a connection of its own, which closes when the function
    // returns, so it is not held open while the statements run.
    const qint32 otherRows = [&] {
        auto file = platform::db::Database::Open(other);
        return QuerySingleLong(*file, QStringLiteral("Select Count(*) From SysCsTab"));
    }();
    // With no rows to begin with, the equal count at the end would prove nothing.
    ASSERT_GT(otherRows, 0);
    for (const QString& sql : escapes) {
        messages.Clear();
        Run(sql);
        ASSERT_EQ(messages.Shown().size(), 1u) << sql.toStdString();
        EXPECT_TRUE(messages.Shown()[0].text.startsWith(
            platform::db::EngineErrorSentence(DbError::NotAllowed)))
            << messages.Shown()[0].text.toStdString();
        EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
        // COMMIT and ROLLBACK must neither end the dialog's transaction themselves nor leave it
        // open after the refusal.
        EXPECT_EQ(Db().TransDepth(), 0);
        EXPECT_EQ(state(), before) << sql.toStdString();
        // A plain query still answers, so the connection remains usable after each refusal.
        EXPECT_EQ(Text(QStringLiteral("Select 1 From OPR Where OPNO='101'")), QStringLiteral("1"));
    }
    EXPECT_FALSE(QFile::exists(app.Folder() + "/new.kvd"));
    EXPECT_FALSE(QFile::exists(app.Folder() + "/copy.kvd"));
    auto file = platform::db::Database::Open(other);
    EXPECT_EQ(QuerySingleLong(*file, QStringLiteral("Select Count(*) From SysCsTab")), otherRows);

    // The session keeps its journal: a large change answered No leaves every row as it was.
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From OPR")), QStringLiteral("2"));
    messages.Clear();
    messages.Answer(IDNO);
    // This changes the whole table. Had journal_mode=OFF taken effect above, there would be no
    // journal to roll back from and the new values could remain.
    Run(QStringLiteral("Update SysCsTab Set CsVal='改'"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CsVal='改'")), 0);
    // What only reads the file still runs: its rows show.
    messages.Clear();
    Run(QStringLiteral("Select name From pragma_table_info('OPR')"));
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_GE(dialog->GetRows().rowCount(), 3);
}

TEST_F(SqlMaintenanceDlgTest, AFileReplacedUnderTheProgramIsSaidSo) {
    MakeYearFile(app, YearPath(2006), 2006);
    // std::rename puts the 2006 file over the open one in a single step, while QFile::rename
    // refuses a target that exists. The open connection keeps the old file, which no longer has a
    // name.
    ASSERT_EQ(std::rename(QFile::encodeName(YearPath(2006)).constData(),
                          QFile::encodeName(YearPath(2007)).constData()),
              0);
    // No answer is queued: the change must stop with the error for a replaced file and not reach
    // the commit question, where a Yes would save into a file nobody can open again.
    Run(QStringLiteral("Update OPR Set NA='改名' Where OPNO='102'"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(
        messages.Shown()[0].text.startsWith(platform::db::EngineErrorSentence(DbError::Replaced)))
        << messages.Shown()[0].text.toStdString();
    EXPECT_EQ(Db().TransDepth(), 0);
}

TEST_F(SqlMaintenanceDlgTest, ASelectShowsItsRowsWithoutAsking) {
    // The leading blanks and the small letters are deliberate: the statement must still be taken
    // for a Select.
    Run(QStringLiteral("  select OPNO, RTrim(NA) From OPR Order By OPNO"));
    EXPECT_TRUE(messages.Shown().empty());
    const CSqlRowsModel& rows = dialog->GetRows();
    ASSERT_EQ(rows.rowCount(), 2);
    ASSERT_EQ(rows.columnCount(), 2);
    EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), QStringLiteral("OPNO"));
    // The second column is an expression without a name of its own, so it gets a made-up heading.
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Expr1001"));
    EXPECT_EQ(rows.data(rows.index(0, 0)).toString(), QStringLiteral("101"));
    EXPECT_EQ(rows.data(rows.index(1, 1)).toString(), QStringLiteral("×××"));

    // The next statement runs with the query ended, and a changing one empties the rows.
    messages.Answer(IDYES);
    // The reference taken above stays in use, so it shows the same model being emptied by the
    // Delete.
    Run(QStringLiteral("Delete From OPR Where OPNO='102'"));
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR")), 1);

    Run(QStringLiteral("Select * From Nowhere"));
    // The messages were not cleared, so the two are the question about the Delete and then this
    // error.
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[1].icon, MB_ICONSTOP);
}

TEST_F(SqlMaintenanceDlgTest, AnotherProgramSavesWhileTheRowsOfALargeSelectAreShown) {
    Db().Execute(QStringLiteral("CREATE TABLE P9(A LONG,B CHAR(20))"));
    {
        // One transaction around the 3000 inserts saves them with a single commit.
        platform::db::Transaction transaction(Db());
        for (int i = 0; i < 3000; ++i)
            Db().Execute(QStringLiteral("INSERT INTO P9 VALUES(%1,'第%1行')").arg(i));
        transaction.Commit();
    }
    Run(QStringLiteral("SELECT * FROM P9"));
    QApplication::processEvents();
    const CSqlRowsModel& rows = dialog->GetRows();
    // All the rows must be in the model already. If they were fetched bit by bit from a query
    // still open, its read lock could hold up the other program's save.
    EXPECT_EQ(rows.rowCount(), 3000);
    EXPECT_EQ(rows.data(rows.index(2999, 1)).toString(), QStringLiteral("第2999行"));

    // Another program's save while the rows are shown goes through at once.
    const std::unique_ptr<platform::db::Database> other =
        platform::db::Database::Open(YearPath(2007));
    EXPECT_NO_THROW(other->Execute(QStringLiteral("INSERT INTO P9 VALUES(-1,'他人')")));
    // The other connection counts its own row too, 3001, while the dialog keeps the 3000 it read
    // when the Select ran.
    EXPECT_EQ(QuerySingleLong(*other, QStringLiteral("Select Count(*) From P9")), 3001);
    EXPECT_EQ(rows.rowCount(), 3000);
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(SqlMaintenanceDlgTest, ScriptsAreSavedAndReadAsGbkFilesProposingTheUnitName) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("脚本.sql"));
    Edit()->setPlainText(QStringLiteral("Update OPR\nSet NA='甲'"));
    ChooseFile(CSqlMaintenanceDlg::kSaveButton, path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is opened without the Text flag, so the bytes are compared as stored: GBK text,
    // with the editor's line feed written as carriage return and line feed.
    EXPECT_EQ(saved.readAll(), platform::io::ToGbk(QStringLiteral("Update OPR\r\nSet NA='甲'")));

    // Different text goes in first, so finding the script again proves that it was read from the
    // file, with its line ends turned back.
    Edit()->setPlainText(QStringLiteral("something else"));
    ChooseFile(CSqlMaintenanceDlg::kReadButton, path);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("Update OPR\nSet NA='甲'"));
    EXPECT_EQ(dialog->focusWidget(), Edit());
}

TEST_F(SqlMaintenanceDlgTest, SavingAnEmptyStatementOpensNoFileDialog) {
    // Set by the timer below, since a dialog it has closed leaves no other trace once the click
    // returns.
    bool dialogShown = false;
    QTimer guard;  // closes a file dialog that should not be there, so the test cannot hang
    guard.setInterval(50);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        // The dialog under test may itself be the active modal window and must not be closed, so
        // it is left out.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != dialog.get()) {
            dialogShown = true;
            modal->close();
        }
    });
    // It has to run before the click, because a modal file dialog would keep the click from
    // returning; the timer still fires in that dialog's own event loop.
    guard.start();
    Edit()->clear();
    ClickButton(dialog.get(), CSqlMaintenanceDlg::kSaveButton);
    // A file dialog run modally would have been closed by the guard inside the click; one opened
    // without waiting would now be the active modal window.
    EXPECT_FALSE(dialogShown);
    const QWidget* modal = QApplication::activeModalWidget();
    EXPECT_TRUE(modal == nullptr || modal == dialog.get());
}

}  // namespace
