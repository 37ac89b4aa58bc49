#pragma once
// CCaculateChild: the application calculator. Every formula of the system runs through it: report
// fetch and audit formulas, form columns, entry templates, data-relation checks and the voucher
// generator. On top of the core evaluator it
//
// - resolves variables from its CVariableSet, each variable's formula in a nested calculator;
// - answers the application functions day, zw, bb, qxr, bsj, rownum, colnum, co and sql, then
//   the fetch functions the modules registered (FetchFunctions.h; they see it as their
//   CFetchContext), then the report functions (ReportFunctions.h);
// - holds the report references through which formulas read reports (the default report, the
//   current one and five cached) and two database slots through which fetch functions read a year
//   data file other than the open one (within a calculation run, every file once read stays open
//   in the run, which reads one state of it: see CFetchRun);
// - offers the fetch functions the parsing of their arguments (cells here, months and account
//   codes through CFetchContext).
//
//   CCaculateChild calculator;
//   calculator.m_variables.nSoft = 3; calculator.m_variables.nNo = 12;
//   calculator.m_variables.Load(database);
//   calculator.m_defaultReport.Set(name, rows, columns, cells);   // optional
//   calculator.PrepareEvaluation();
//   if (!calculator.Calculate(result, type, formula)) calculator.GetErrorMessage(code, text, pos);
//
// What it needs of the running application, the open year data file and the operator's name, it
// asks of the login the application installed (core/session/CurrentLogin.h); without one, files
// are opened only by name.
//
// A failure returns FALSE and leaves a code: -15 to -1 from the core, -212 to -200 its own, 0 with
// a message text for a query the database engine refused. Nothing is thrown to the caller.

#include <QDate>
#include <QHash>
#include <QString>
#include <array>
#include <memory>

#include "core/formula/RelationCalculator.h"
#include "report/calculator/ReportRef.h"
#include "report/fetch/FetchContext.h"
#include "report/variables/VariableSet.h"

namespace platform::db {
class Database;
}

class CCaculateChild : public CRelationCalculator, public CFetchContext {
public:
    // The calculator's own error codes.
    static constexpr int kErrArea = -200;             // "报表区域参数出错！"
    static constexpr int kErrNoDefaultReport = -201;  // "未设置默认报表！"
    static constexpr int kErrNoReport = -202;         // "无此报表！"
    static constexpr int kErrTwoFiles = -203;  // "文件名参数不能多于两个文件！"
    static constexpr int kErrDayYear = -204;   // "取月末日函数据的年参数出错！"
    static constexpr int kErrDayMonth = -205;  // "取月末日函数据的月参数出错！"
    // -209 to -206: CFetchContext's (the file and the month arguments).
    static constexpr int kErrSameEntries = -210;    // "同类分录出错！"
    static constexpr int kErrDefaultReport = -211;  // "默认表名出错！"
    static constexpr int kErrDefaultFile = -212;    // "默认账务文件名出错！"

    // Variables whose formulas name each other ("#a" = "#a+1") stop at this depth of nested
    // calculators with kErrVariable, well before the core's own limit.
    static constexpr int kMaxDepth = 32;
    static constexpr int kCachedReports = 5;

    CCaculateChild();
    ~CCaculateChild() override;

    std::unique_ptr<CCaculate> CreateObject() const override;

    // Own texts for -212 to -200; every other code as the core reports it.
    bool GetErrorMessage(int& code, QString& message, int& position) const override;
    // An owner value of that name, else the first variable of the set named "#" + name; a
    // variable's type (4 or 5) must match the result's.
    bool GetVariableValue(const QString& name, QString& value, int& type) override;
    // The application functions, the registered fetch functions, then the report functions.
    bool CallFunction(const QString& name, const QString& arguments, QString& value,
                      int& type) override;
    // Variables, date, entry-template context, group cell and report references; never the
    // databases (a nested calculator selects its own file).
    void CopyContextTo(CCaculate& nested) override;
    // Opens the default report named by the variable #d when none is open: without #d there is
    // no default report; -212 when #d fails, -211 when its report cannot be opened.
    bool Prepare() override;
    // Replaces the variables by the QVVAR rows of module 0, number 0.
    void LoadVariables(platform::db::Database& database) override;

    // Makes the named year data file the one the fetch functions read (m_pDataDb): the
    // login's open file, the file already in use, or a file opened in a slot (the slot of
    // #z's file, or the second). Names compare without regard to case after "\" became "/" and
    // ".." was resolved. A file that does not exist or is no database is never created: FALSE.
    // -211 when #z fails other than by being undefined.
    bool OpenDataFile(const QString& path) override;
    // OpenDataFile with -206 on any failure.
    bool SelectDataFile(const QString& path) override;
    // The database the last selection chose; null before the first.
    platform::db::Database* GetDataDatabase() const override { return m_pDataDb; }

    // Makes m_currentReport hold the named report: the current, the default or a cached one when
    // the name (completed against the default) is theirs, otherwise loaded, the current report
    // moving to a cache slot. The first report selected becomes the default when there is none.
    // -202 when it cannot be loaded, -201 for an empty name while no default report is open.
    bool SelectReport(const QString& reference);
    // Writes one cell of the default report (the report being calculated) between two
    // evaluations. The copies that nested calculators and the report slots keep of it are let
    // go first: the write then changes the one array in place, instead of copying the whole
    // report for every cell a calculation computes.
    void SetDefaultReportValue(int index, const QString& value);

    // A relative database reference completed against the default report's name ("5" with the
    // default ".../2007.kvd\12\3" gives ".../2007.kvd\12\5"); other references unchanged.
    QString CompleteReference(const QString& reference) const;

    // --- Fetch arguments -------------------------------------------------------------------

    // "B12" gives column 1 and row 11: one or two upper-case letters and one to three digits, the
    // row not 0; -200 otherwise. The size of a report is not looked at.
    bool ParseCellAddress(const QString& address, int& column, int& row);
    // "A1:C3", or one cell for both; the cells are not put in order. -200.
    bool ParseCellRange(const QString& range, int& firstColumn, int& firstRow, int& lastColumn,
                        int& lastRow);

    // --- Calculation runs ------------------------------------------------------------------

    // From BeginFetchRun to EndFetchRun the fetch functions keep what they read (CFetchRun) and
    // answer later calls of the run from it; this calculator and its nested ones share it. A
    // new run starts empty; ending it lets everything go.
    void BeginFetchRun() override;
    void EndFetchRun() override;
    // While a run waits for a person between two evaluations: PauseFetchRun gives back the reads
    // the run holds, ResumeFetchRun takes them again and is false when a file the run read
    // changed meanwhile (CFetchRun::Resume): the run then holds no read and the caller starts a
    // new one. Outside a run they do nothing (and ResumeFetchRun is true).
    void PauseFetchRun();
    bool ResumeFetchRun();
    // The run in progress; null outside a run.
    CFetchRun* GetFetchRun() const override { return m_fetchRun.get(); }

    // The calculation date: m_nYear, m_nMonth and m_nDay, each 0 standing for today's.
    QDate GetCalculationDate() const override;

    // The variables this calculator resolves (module 0, number 0 and empty when new).
    CVariableSet m_variables;
    CReportRef m_defaultReport;
    std::array<CReportRef, kCachedReports> m_cachedReports;
    CReportRef m_currentReport;
    // The cell a conditional sum or count is visiting (read by horz and vert).
    int m_groupColumn = 0;
    int m_groupRow = 0;

private:
    // The value of a variable (with "#") in a nested calculator; FALSE with its error.
    bool EvaluateVariable(const QString& name, QString& value);
    // TRUE when the report is closed or the default or a cached reference holds it too.
    bool IsHeld(const CReportRef& report) const;
    // Stores the current report in a cache slot before another takes its place, unless it is
    // held elsewhere: formulas alternating between the default report and another one do not
    // load the other again and again.
    void KeepCurrentReport();
    // Nested calculators kept for reuse drop their report references (the next lending copies
    // them in again).
    void ReleaseNestedReports();
    // The code the calculator holds now.
    int ErrorCode() const;

    bool CallDay(const QString& arguments, QString& value, int& type);
    bool CallZw(const QString& arguments, QString& value, int& type);
    bool CallReportName(const QString& name, const QString& arguments, QString& value, int& type);
    bool CallCo(const QString& arguments, QString& value, int& type);
    bool CallSql(const QString& arguments, QString& value, int& type);

    // Sets the run of this calculator and of every nested one kept for reuse.
    void ShareFetchRun(const std::shared_ptr<CFetchRun>& run);
    // A data-file slot takes another connection: the run forgets what it read through the old
    // one, unless it keeps that one open.
    void ReplaceSlot(std::shared_ptr<platform::db::Database>& slot,
                     std::unique_ptr<platform::db::Database> opened);
    // The slot that holds the connection; an empty one for a connection of no slot.
    const std::shared_ptr<platform::db::Database>& SlotOf(const platform::db::Database* database);

    // The absolute name of a data-file name as a formula gives it.
    const QString& FileName(const QString& text);
    // Whether a data-file name names the file of the absolute name.
    bool SameFile(const QString& normalized, const QString& name);

    std::shared_ptr<CFetchRun> m_fetchRun;
    // Shared with the run that read through them, which keeps them open until it ends.
    std::shared_ptr<platform::db::Database> m_dbDefault;
    std::shared_ptr<platform::db::Database> m_dbOther;
    // The open file's connection, a slot's, or one the run keeps.
    platform::db::Database* m_pDataDb = nullptr;
    QHash<QString, QString> m_fileNames;  // FileName's, for absolute names
    QString m_fileName;                   // FileName's last relative one
    // Nested calculators between this one and the owner's.
    int m_depth = 0;
};
