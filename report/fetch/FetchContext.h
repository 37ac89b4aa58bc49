#pragma once
// CFetchContext: what a module's fetch function needs of the calculator that calls it. The
// calculator evaluating (argument counts, nested evaluation of argument formulas, error codes),
// the year data file the fetch reads, the run that keeps what was read, the calculation date and
// the entry-template context; and the readers that turn month and account-code arguments into
// selections. The application calculator is one; the fetch functions see only this, so that
// they are model code:
//
//   int CallMyFetch(CFetchContext& context, const QString& arguments, QString& result, int& type) {
//       if (!context.Calculator().CheckArgCount(arguments, 2)) return -1;
//       CMonthSelection months;
//       if (!context.BuildMonthSelection(CCaculate::GetArgument(arguments, 1), 0, months))
//           return -1;
//       if (!context.SelectDataFile(QString())) return -1;
//       platform::db::Database& database = *context.GetDataDatabase();
//       ...
//   }
//
// Every failure is left in the calculator: the codes below, the core's, or 0 with a message.

#include <QDate>
#include <QHash>
#include <QString>
#include <array>

#include "core/formula/Caculate.h"
#include "report/fetch/CodeSelection.h"
#include "report/fetch/FetchRun.h"
#include "report/fetch/MonthSelection.h"

namespace platform::db {
class Database;
}

class CFetchContext {
public:
    static constexpr int kErrOpenDatabase = -206;  // "打开数据库失败！"
    static constexpr int kErrMonth = -207;         // "月参数出错！"
    static constexpr int kErrMonthBlock = -208;    // "不能使用块参数！"
    static constexpr int kErrMonthList = -209;     // "不能使用并列参数！"

    // The calculator must outlive the context (it is usually the calculator itself).
    explicit CFetchContext(CCaculate& calculator) : m_calculator(calculator) {}
    virtual ~CFetchContext() = default;
    CFetchContext(const CFetchContext&) = delete;
    CFetchContext& operator=(const CFetchContext&) = delete;

    // The calculator the fetch function was called by.
    CCaculate& Calculator() const { return m_calculator; }

    // Makes the named year data file (empty: the one the context names by default) the one
    // GetDataDatabase gives; -206 on any failure.
    virtual bool SelectDataFile(const QString& path) = 0;
    // The database the last selection chose; null before the first.
    virtual platform::db::Database* GetDataDatabase() const = 0;
    // The run in progress (see CFetchRun); null outside a run.
    virtual CFetchRun* GetFetchRun() const = 0;
    // The date the calculation is for.
    virtual QDate GetCalculationDate() const = 0;

    // "5", "2:5" or "5:2" (both 2 to 5); an empty part is month 0. -207.
    bool ParseMonthRange(const QString& text, int& firstMonth, int& lastMonth);
    // Turns the month argument ("1:3;5", each field a formula) into an SQL condition on the month
    // column: mode 0 rows in the months (and a filled blank-test column), 1 before the month (and
    // the month's rows with an empty blank-test column), 2 up to and including the month. Modes 1
    // and 2 take one month: several fields -209, a range -208; a bad month -207.
    bool BuildMonthCondition(QString& argument, int mode, const QString& monthColumn,
                             const QString& blankColumn);
    // The same months as a selection, with the same failures.
    bool BuildMonthSelection(const QString& argument, int mode, CMonthSelection& months);
    // Turns the code argument ("101;1002", a formula when it holds other characters than
    // "0123456789-;*?") into an SQL condition selecting each code and its sub-codes.
    bool BuildCodeCondition(QString& argument, const QString& codeColumn, const QString& separator);
    // The same codes as a selection (made with its separator), with the same failures.
    bool BuildCodeSelection(const QString& argument, CCodeSelection& selection);

    // Fails with code 0 and the message: a query the database engine refused has no code of
    // its own, only the engine's words.
    void FailWithMessage(const QString& message);

    // The entry-template context: the voucher generator keeps the running debit and credit
    // totals here and the current account in text 0; texts 1 to 4 are free for its callers.
    double m_dDebitTotal = 0;
    double m_dCreditTotal = 0;
    std::array<QString, 5> m_contextTexts;

private:
    // Keeps a value read once; a table that grows past a few thousand starts again.
    template <class T>
    static void Remember(QHash<QString, T>& table, const QString& key, const T& value) {
        if (table.size() >= 4096) table.clear();
        table.insert(key, value);
    }

    CCaculate& m_calculator;
    // The selections of arguments read without a formula, by selection key (or mode) and text.
    QHash<QString, CCodeSelection> m_codeSelections;
    QHash<QString, CMonthSelection> m_monthSelections;
};
