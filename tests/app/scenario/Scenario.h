#pragma once
// A year of books kept through the whole program, as an accountant keeps it: the product
// application with every module, its parameter database in a folder of the test, the account set
// created through the login dialog of the first start. The steps drive it by command and control
// ids, print to PDF files and note, in order, the operation-log rows each step must leave.

#include <QDateTime>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/app/ScriptedMessages.h"
#include "tests/shell/support/ShellTestApp.h"

class CQvDoc;
class CQvMainFrm;
namespace platform::db {
class Database;
}

class Scenario {
public:
    Scenario();
    ~Scenario();

    // Starts the program: the first start creates the account set "示例公司" with the year file
    // 2007 from the login dialog, and the administrator 101 logs in. False (with a test failure)
    // when start-up failed.
    bool Start();

    ShellTestApp& App() { return m_app; }
    CQvMainFrm* Frame() const;
    platform::db::Database& Db() const;
    platform::app::ScriptedMessages& Messages() { return m_messages; }

    // The account set's folder and the path of one of its year files.
    static QString SetFolder();
    static QString YearPath(int year);

    // The program's clock, as the steps move through the year.
    static void SetToday(const QDate& date, const QTime& time = QTime(9, 0));

    // Routes a command to the main window as a menu item or a toolbar button would.
    bool Command(int id);

    // Opens a form from the module bar as the user does: the module's tab (module number 1 the
    // general ledger, 2 the single-entry ledger), a double click on the form's row of the template
    // list, and `conditions` driving the query dialog the form shows first. The opened document,
    // or null (with a test failure).
    CQvDoc* OpenForm(int module, const QString& form,
                     const std::function<void(QWidget*)>& conditions);

    // Single values of the year file, for checks.
    qint32 Count(const QString& sql) const;
    QString Text(const QString& sql) const;
    double Number(const QString& sql) const;

    // The operation-log rows a step must leave: (operation code, note), appended in order.
    void ExpectLogged(int operation, const QString& note);
    const std::vector<std::pair<int, QString>>& ExpectedLog() const { return m_expectedLog; }

    // A new PDF path for a printout of the scenario: "<build>/scenario-pdf/<name>.pdf".
    static QString PdfPath(const QString& name);

private:
    ShellTestApp m_app;
    platform::app::ScriptedMessages m_messages;
    std::vector<std::pair<int, QString>> m_expectedLog;
};
