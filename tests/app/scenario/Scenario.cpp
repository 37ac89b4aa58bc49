/*
 * Runs the whole application inside a test and works it through its own commands and dialogs. The
 * constructor builds the application and fixes the clock, Start creates the account set and logs
 * in, and the steps then act on the main window and the open year file, which both exist only
 * after a successful Start. Commands that open a modal dialog go through InDialog, whose callback
 * answers the dialog while the command is still running. The destructor closes the windows, ends
 * the application, gives up the fixed clock and copies the printouts out. The clock and the
 * installed modules belong to the process, not to one scenario.
 */
#include "tests/app/scenario/Scenario.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QVariant>
#include <algorithm>

#include "app/ProductModules.h"
#include "core/data/SingleQueries.h"
#include "forms/document/QvDoc.h"
#include "forms/templates/FormDataType.h"
#include "forms/templates/TemplateListLink.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/View.h"
#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "shell/app/SystemCommands.h"
#include "shell/login/LoginDlg.h"
#include "shell/login/YearFileList.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/lists/ListControl.h"

using namespace platform::app;

namespace {

// The modules install their dialogs and documents once per process, as main() does.
std::vector<DataTypeFactory> InstalledModules() {
    // The initialiser of a local static runs at the first call only, so a second scenario in the
    // same process gets its factories without installing the modules again.
    static const bool installed = [] {
        InstallProductModules();
        return true;
    }();
    (void)installed;
    return ProductModuleFactories();
}

// The printouts of this run, in the test's private home: a second copy of the tests running beside
// this one neither removes nor overwrites the files this run reads back.
QString RunPdfFolder() {
    return QDir::home().filePath(QStringLiteral("scenario-pdf"));
}

// Where a person finds the printouts of the last run.
QString SharedPdfFolder() {
    return QStringLiteral(KAVO_BINARY_DIR "/scenario-pdf");
}

// Copies the run's printouts over those of an earlier run, a folder of printouts as a whole.
void PublishPrintouts() {
    const QDir run(RunPdfFolder());
    const QDir shared(SharedPdfFolder());
    for (const QFileInfo& entry : run.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Only folders this run has printed into are emptied, so no old printout stays among the
        // new ones: a run with "march/a.pdf" clears the shared "march" and leaves a shared "april"
        // alone.
        if (entry.isDir()) QDir(shared.filePath(entry.fileName())).removeRecursively();
    }
    QDirIterator files(run.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = shared.filePath(run.relativeFilePath(source));
        // QFile::copy neither creates folders nor overwrites a file, so the folder is made and the
        // old file removed first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(source, target);
    }
}

}  // namespace

// The modules are installed while the argument for m_app is evaluated, hence before the
// application object exists. The clock then stands at 9:00 on 4 January 2007, inside the year
// whose file Start creates.
Scenario::Scenario(const QString& paramFolder) : m_app(InstalledModules(), paramFolder) {
    SetToday(QDate(2007, 1, 4));
}

Scenario::~Scenario() {
    // There is no frame when Start was not called or failed early; the rest of the clean-up still
    // runs.
    if (CQvMainFrm* frame = Frame()) {
        // The document windows go first, so that closing the main frame finds none left that could
        // ask a question and hold up the test.
        for (auto* child : frame->GetChildFrames()) child->CloseWithoutAsking();
        frame->close();
    }
    m_app.ExitInstance();
    // The time set for tests outlives this object; a null QDateTime replaces it so that the next
    // test does not inherit this scenario's date.
    platform::io::SetNowForTests(QDateTime());
    PublishPrintouts();
}

bool Scenario::Start(const std::function<void(QWidget*)>& look) {
    // The account set is made new, whatever an earlier test of the process left under its name.
    QDir(SetFolder()).removeRecursively();
    // Queued before InitInstance, which does not return until the login dialog has been answered.
    m_messages.Answer(IDYES).Answer(IDOK);  // create the year file; it was created
    bool started = false;
    // Three levels nest here: InitInstance runs the login dialog, whose new button runs the dialog
    // for year files, whose OK brings up the two messages answered above. `started` is set only
    // when all of them are done.
    WithModalDialog([&] { started = m_app.InitInstance({}); },
                    [&](QWidget* modal) {
                        auto* login = qobject_cast<CLoginDlg*>(modal);
                        ASSERT_NE(login, nullptr);
                        if (look) look(login);
                        WithModalDialog([&] { ClickButton(login, CLoginDlg::kNewButton); },
                                        [&](QWidget* newYear) {
                                            if (look) look(newYear);
                                            Retype(newYear, CNewYearFileDlg::kFolder, SetFolder());
                                            TypeInto(newYear, CNewYearFileDlg::kYear,
                                                     QStringLiteral("2007"));
                                            ClickButton(newYear, IDOK);
                                            // OK makes the file but leaves the dialog open, so a
                                            // second click has to close it before the login can go
                                            // on.
                                            ClickButton(newYear, IDCANCEL);
                                        });
                        ClickButton(login, IDOK);
                    });
    EXPECT_TRUE(started);
    // A fixed size keeps the layout, and with it the places that are clicked, the same from run to
    // run.
    if (started && Frame()) Frame()->resize(1200, 800);
    return started && Frame() != nullptr;
}

CQvMainFrm* Scenario::Frame() const {
    return m_app.GetQvMainFrm();
}

// Follows the pointer without a check, so a year file must be open: call it, and the value queries
// that use it, only after Start has succeeded.
platform::db::Database& Scenario::Db() const {
    return *m_app.GetDataFileDatabase();
}

QString Scenario::SetFolder() {
    return platform::io::DataRoot() + QStringLiteral("/示例公司");
}

QString Scenario::YearPath(int year) {
    return SetFolder() + QStringLiteral("/%1.kvd").arg(year);
}

// Runs the re-login command, lets AnswerLogin fill in the dialog, then compares the session with
// what was asked for. Both the open file and the operator must match, since a login that was
// refused leaves the former session in place.
bool Scenario::LogIn(int year, const QString& setFolder) {
    InDialog(shell::ID_RELOGIN, [&](QWidget* modal) { AnswerLogin(modal, year, setFolder); });
    const QString path =
        QFileInfo(QStringLiteral("%1/%2.kvd").arg(setFolder).arg(year)).absoluteFilePath();
    const QString open = QFileInfo(m_app.GetSession().GetFilePath()).absoluteFilePath();
    EXPECT_EQ(open.toStdString(), path.toStdString());
    EXPECT_EQ(m_app.GetSession().GetOperatorNo(), QStringLiteral("101"));
    return open == path && m_app.GetSession().GetOperatorNo() == u"101";
}

void Scenario::AnswerLogin(QWidget* modal, int year, const QString& setFolder) {
    auto* login = qobject_cast<CLoginDlg*>(modal);
    ASSERT_NE(login, nullptr) << "not the login dialog";
    // The dialog lists the account sets below its root folder: the data root holds them all.
    const QString root = QFileInfo(setFolder).absolutePath() + u'/';
    // The folder browser is opened only when the dialog shows another root.
    if (qobject_cast<QLineEdit*>(Control(login, CLoginDlg::kRootFolderEdit))->text() != root)
        WithModalDialog([&] { ClickButton(login, CLoginDlg::kBrowseButton); },
                        [&](QWidget* browser) { AnswerFolderBrowser(browser, root); });
    auto* years = qobject_cast<QComboBox*>(Control(login, CLoginDlg::kYearBox));
    ASSERT_TRUE(ChooseInDropDown(years, QString::number(year)));
    auto* files = qobject_cast<CYearFileList*>(Control(login, CLoginDlg::kFileList));
    const QString path =
        QFileInfo(QStringLiteral("%1/%2.kvd").arg(setFolder).arg(year)).absoluteFilePath();
    int fileRow = -1;
    QStringList listed;
    // Each path is collected even after a match, so that a failure can print all that the dialog
    // offered.
    for (int row = 0; row < files->GetItemCount(); ++row) {
        listed << files->GetItemText(row, 2);
        // Compared as absolute paths, so a different spelling of the same location in the list
        // still matches.
        if (QFileInfo(listed.back()).absoluteFilePath() == path) fileRow = row;
    }
    ASSERT_GE(fileRow, 0) << path.toStdString() << " is not in " << listed.join(u' ').toStdString();
    ClickRow(*files, fileRow);
    auto* operators = qobject_cast<QComboBox*>(Control(login, CLoginDlg::kOperatorBox));
    // The blank after the number keeps a longer number that begins with 101 from being taken for
    // the administrator.
    const int administrator = operators->findText(QStringLiteral("101 "), Qt::MatchStartsWith);
    ASSERT_GE(administrator, 0) << "no administrator";
    // Chosen by the keys: F4 opens the list, the arrows walk to the administrator, Return takes
    // him.
    ChooseListItemByKeys(operators, administrator);
    QTRY_COMPARE(operators->currentIndex(), administrator);
    ClickButton(login, IDOK);
    // OK does not close the dialog when the login is refused. Rejecting it ends its modal loop, so
    // the test fails here instead of hanging.
    if (login->isVisible()) {
        ADD_FAILURE() << "the login dialog stayed open";
        login->reject();
    }
}

bool Scenario::MakeYearFile(const QString& setFolder, int year) {
    // A script of its own keeps these two answers and texts apart from those in m_messages.
    platform::app::ScriptedMessages messages;
    messages.Answer(IDYES).Answer(IDOK);  // make it; it was made
    InDialog(shell::ID_NEW_YEAR_FILE, [&](QWidget* dialog) {
        Retype(dialog, CNewYearFileDlg::kFolder, setFolder);
        TypeInto(dialog, CNewYearFileDlg::kYear, QString::number(year));
        ClickButton(dialog, IDOK);
        ClickButton(dialog, IDCANCEL);
    });
    // The file on disk decides, not the dialog; the messages shown explain a failure.
    const bool made = QFileInfo::exists(QStringLiteral("%1/%2.kvd").arg(setFolder).arg(year));
    EXPECT_TRUE(made) << messages.Texts().join(u'\n').toStdString();
    return made;
}

void Scenario::AnswerFolderBrowser(QWidget* modal, const QString& folder) {
    ASSERT_NE(qobject_cast<CFolderBrowseDlg*>(modal), nullptr) << "not the folder browser";
    Retype(modal, CFolderBrowseDlg::kPathEdit, folder);
    ClickButton(modal, IDOK);
}

void Scenario::SetToday(const QDate& date, const QTime& time) {
    platform::io::SetNowForTests(QDateTime(date, time));
}

bool Scenario::Command(int id) {
    // Without a main window the result is false and no command is sent.
    return Frame() && PressCommand(Frame(), id);
}

bool Scenario::ContextCommand(int id) {
    QWidget* view = Frame() ? Frame()->GetActiveView() : nullptr;
    EXPECT_NE(view, nullptr) << "no window in front for command " << id;
    return view && ChooseContextCommand(view, id);
}

void Scenario::InDialog(int command, const std::function<void(QWidget*)>& drive) {
    // The command returns only after `drive` has closed the dialog, so its result is checked last;
    // a `drive` that leaves the dialog open keeps the command waiting.
    WithModalDialog([&] { EXPECT_TRUE(Command(command)) << "command " << command; }, drive);
}

bool Scenario::ClickModuleTab(int moduleNo) {
    CQvDataType* module = m_app.FindDataType(moduleNo);
    const std::vector<CQvDataType*>& all = m_app.GetDataTypes();
    const auto at = std::find(all.begin(), all.end(), module);
    EXPECT_TRUE(module && at != all.end()) << "no module " << moduleNo;
    // The EXPECT above only records the failure, so the function has to leave by itself before
    // using a missing module or bar.
    if (!module || at == all.end() || !Frame() || !Frame()->GetModuleBar()) return false;
    ShowActive(Frame());
    QTabBar* tabs = Frame()->GetModuleBar()->GetTabBar();
    // Tabs stand in the order of GetDataTypes, so a module's position there is its tab's index:
    // the third module has tab 2.
    const int tab = int(at - all.begin());
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    QTRY_VERIFY(m_app.GetCurrentDataType() == module);
    return m_app.GetCurrentDataType() == module;
}

// Selects the form's row, runs the command and finds the new window by comparing the child frames
// before and after. The checks use EXPECT with explicit returns because the function has to return
// a value.
CQvDoc* Scenario::OpenFromModuleBar(int moduleNo, int templateNo, int form, bool create) {
    auto* dataType = dynamic_cast<CFormDataType*>(m_app.FindDataType(moduleNo));
    EXPECT_NE(dataType, nullptr) << "no form module " << moduleNo;
    if (!dataType || !Frame()) return nullptr;
    // With the module bar hidden (a document window took its place) the first File New or Open
    // only shows it again.
    const int command = create ? platform::app::ID_FILE_NEW : platform::app::ID_FILE_OPEN;
    if (!m_app.IsTemplateBoxVisible()) {
        // This first command brings back the bar and opens nothing; the same command is sent again
        // below once the row is selected.
        EXPECT_TRUE(Command(command));
    }
    if (!ClickModuleTab(moduleNo)) return nullptr;
    const int row = dataType->GetFormListIndex(templateNo, form);
    EXPECT_GE(row, 0) << "no form " << templateNo << "/" << form << " in the module bar";
    auto* list = dynamic_cast<ui::ListControl*>(dataType->GetTemplateList());
    EXPECT_NE(list, nullptr) << "no form list of module " << moduleNo;
    if (row < 0 || !list) return nullptr;
    // A click on the row selects it alone, whatever was chosen before.
    ClickRow(*list, row);
    // Taken just before the command, so a frame missing from it can only have come from the
    // command. If no frame was added, as when an open window merely comes to the front, the result
    // is null.
    const auto before = Frame()->GetChildFrames();
    EXPECT_TRUE(Command(command));
    for (ChildFrame* frame : Frame()->GetChildFrames())
        if (std::find(before.begin(), before.end(), frame) == before.end())
            return dynamic_cast<CQvDoc*>(frame->GetActiveDocument());
    return nullptr;
}

// Changes only the operator: the year and the file stay as the login dialog proposes them. As in
// LogIn, the session decides whether it worked.
bool Scenario::LogInAs(const QString& operatorNo) {
    InDialog(shell::ID_RELOGIN, [&](QWidget* modal) {
        auto* login = qobject_cast<CLoginDlg*>(modal);
        ASSERT_NE(login, nullptr) << "not the login dialog";
        auto* operators = qobject_cast<QComboBox*>(Control(login, CLoginDlg::kOperatorBox));
        // The list shows "number name"; searching for the number with its blank keeps "10" from
        // finding "101".
        const int index = operators->findText(operatorNo + u' ', Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << "no operator " << operatorNo.toStdString();
        ASSERT_TRUE(ChooseInDropDown(operators, operators->itemText(index)));
        ClickButton(login, IDOK);
    });
    const bool changed = m_app.GetSession().GetOperatorNo() == operatorNo;
    EXPECT_TRUE(changed) << "still logged in as "
                         << m_app.GetSession().GetOperatorNo().toStdString();
    return changed;
}

qint32 Scenario::Count(const QString& sql) const {
    return QuerySingleLong(Db(), sql);
}

QString Scenario::Text(const QString& sql) const {
    return QuerySingleText(Db(), sql);
}

double Scenario::Number(const QString& sql) const {
    return QuerySingleDouble(Db(), sql);
}

std::vector<QVariantList> Scenario::FileRows(const QString& path, const QString& sql) {
    std::vector<QVariantList> rows;
    std::unique_ptr<platform::db::Database> file;
    try {
        file = platform::db::Database::Open(path, true);  // with the program's collations
    } catch (const platform::db::DbException&) {
        // A file that cannot be opened gives a test failure and an empty result, so a caller that
        // counts rows sees none rather than an exception.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return rows;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(file->Handle(), sql.toUtf8().constData(), -1, &select, nullptr) !=
        SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(file->Handle()) << ": " << sql.toStdString();
    // A statement that failed to prepare leaves `select` null: the loop is skipped, and finalizing
    // a null statement does nothing.
    while (select && sqlite3_step(select) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(select); ++i) {
            // SQLite types each value, not each column, so the same column may give an integer in
            // one row and a text in the next.
            switch (sqlite3_column_type(select, i)) {
                case SQLITE_INTEGER:
                    row << QVariant(qint64(sqlite3_column_int64(select, i)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(select, i));
                    break;
                case SQLITE_TEXT:
                    // The length comes from SQLite, not from a terminating zero, so trailing
                    // blanks and embedded zero characters are kept.
                    row << QVariant(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(select, i)),
                        sqlite3_column_bytes(select, i)));
                    break;
                // NULL becomes an invalid QVariant, and so does a blob.
                default:
                    row << QVariant();
            }
        }
        rows.push_back(row);
    }
    // The statement must be finalized before `file` closes the database on return.
    sqlite3_finalize(select);
    return rows;
}

void Scenario::ExpectLogged(int operation, const QString& note) {
    // Only noted here; a test compares the list from ExpectedLog with the log itself, so steps
    // must add their rows in the order they cause them.
    m_expectedLog.emplace_back(operation, note);
}

QString Scenario::PdfPath(const QString& name) {
    const QString folder = RunPdfFolder();
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".pdf");
    // With any earlier file gone, a file found at this path later was printed after this call.
    // Asking twice for the same name therefore deletes the first printout.
    QFile::remove(path);
    return path;
}
