#pragma once
// A year of books kept through the whole program, as an accountant keeps it: the product
// application with every module, its parameter database in a folder of the test, the account set
// created through the login dialog of the first start. The steps drive it by command and control
// ids, print to PDF files and note, in order, the operation-log rows each step must leave.

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

#include "platform/app/ScriptedMessages.h"
#include "tests/shell/support/ShellTestApp.h"

class CQvDoc;
class CQvMainFrm;
class QWidget;
namespace platform::db {
class Database;
}

class Scenario {
public:
    // The parameter database in `paramFolder` when one is given: a second scenario on the same
    // folder starts as the program starts again after the first one ended.
    explicit Scenario(const QString& paramFolder = {});
    ~Scenario();

    // Starts the program: the first start creates the account set "示例公司" with the year file
    // 2007 from the login dialog, and the administrator 101 logs in. False (with a test failure)
    // when start-up failed. `look`, when given, is shown each dialog of the start as it opens,
    // before it is answered: the login dialog, then the dialog for new year files its N.新建
    // opens.
    bool Start(const std::function<void(QWidget*)>& look = {});

    ShellTestApp& App() { return m_app; }
    CQvMainFrm* Frame() const;
    platform::db::Database& Db() const;
    platform::app::ScriptedMessages& Messages() { return m_messages; }

    // The account set's folder and the path of one of its year files.
    static QString SetFolder();
    static QString YearPath(int year);

    // Logs the administrator in again (the re-login command) to the year's file of the account
    // set in the folder. False (with a test failure) when that file is not the open one then.
    bool LogIn(int year, const QString& setFolder = SetFolder());
    // Answers the login dialog that a command runs: the year, the file of the account set in the
    // folder, the administrator, and OK.
    static void AnswerLogin(QWidget* modal, int year, const QString& setFolder = SetFolder());
    // Makes the year's file in the account-set folder through the system menu's dialog for new
    // year files, as the administrator does. False (with a test failure) when it was not made.
    bool MakeYearFile(const QString& setFolder, int year);
    // Picks the folder in the folder browser that a command runs, and confirms it.
    static void AnswerFolderBrowser(QWidget* modal, const QString& folder);

    // The program's clock, as the steps move through the year.
    static void SetToday(const QDate& date, const QTime& time = QTime(9, 0));

    // Reaches a command as the accountant does: its item clicked in the main window's menus, else
    // its toolbar button, else its key (PressCommand). False (with a test failure) when none
    // reaches it or the one that does is disabled.
    bool Command(int id);

    // Reaches a command that only the context menu offers: a right click into the view of the
    // window in front and a click on the command's item. False (with a test failure) when there is
    // no such window, item, or the item is disabled.
    bool ContextCommand(int id);

    // Runs the command and hands the modal dialog it opens to `drive`, which must close it.
    void InDialog(int command, const std::function<void(QWidget*)>& drive);

    // Clicks the module's tab in the module bar (the module number as it registers): its forms
    // are listed and the menus without a document window are its own (its 设置 menu). False
    // (with a test failure) when the module has no tab or did not become the current one.
    bool ClickModuleTab(int moduleNo);

    // Chooses the form in the module bar (module number, template number and form as the module
    // registers them) and runs File New (`create`) or File Open on it, as a user does. The
    // document the command opened, null when none did.
    CQvDoc* OpenFromModuleBar(int moduleNo, int templateNo, int form, bool create);

    // Logs in again through the re-login command and the login dialog, as the operator with that
    // number (the login dialog lists "number name"). False (with a test failure) when the session
    // did not change to him.
    bool LogInAs(const QString& operatorNo);

    // Single values of the year file, for checks.
    qint32 Count(const QString& sql) const;
    QString Text(const QString& sql) const;
    double Number(const QString& sql) const;

    // The rows of a query in SQLite's own dialect on a year file read apart from the program, each
    // value an integer, a double, a text (as stored) or null.
    static std::vector<QVariantList> FileRows(const QString& path, const QString& sql);

    // The operation-log rows a step must leave: (operation code, note), appended in order.
    void ExpectLogged(int operation, const QString& note);
    const std::vector<std::pair<int, QString>>& ExpectedLog() const { return m_expectedLog; }

    // A new PDF path for a printout of the scenario, in a folder of this run; when the scenario
    // ends its printouts are copied to "<build>/scenario-pdf" for a person to look at.
    static QString PdfPath(const QString& name);

private:
    ShellTestApp m_app;
    platform::app::ScriptedMessages m_messages;
    std::vector<std::pair<int, QString>> m_expectedLog;
};
