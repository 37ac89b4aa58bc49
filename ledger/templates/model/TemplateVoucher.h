#pragma once
// Turning an entry template into voucher lines. Each template line's account pattern becomes the
// lowest-level accounts it matches (in code order, at the line's place), and for each of them the
// memo, amount and quantity formulas are evaluated through the application calculator with the
// voucher date as the default period and the account as the current account. A line whose amount
// formula carries a pass prefix ("1:") waits for that pass, so it can use the totals of the lines
// made before it (a balancing line). Lines that come out zero, and lines whose amount, quantity
// or memo could not be computed, make no voucher line.
//
//   CTemplateVoucherRun run(db, "3", 2007, 3, 31);
//   if (run.Start(warn) != CTemplateVoucherRun::kStarted) ...
//   while (!run.Step(false)) {}
//   run.Result();   // the voucher lines, amounts to 2 decimals, quantities to 4
//
// Nothing is written to the database; the caller types the lines into its voucher. From Start
// until every line is done, the ledger fetches answer from sums they read once per account
// (CCaculateChild::BeginFetchRun), as the report calculation's do, all from one state of the
// file. When Step pauses, the caller waits for the user and the run holds no read meanwhile;
// Resume takes the reads again before the next Step.

#include <QString>
#include <functional>
#include <vector>

#include "core/data/VoucherRecords.h"
#include "ledger/templates/model/EntryTemplates.h"
#include "report/calculator/CaculateChild.h"

class CTemplateVoucherRun {
public:
    enum StartResult { kStarted, kNoTemplate, kNoLines };

    // What the last evaluated line showed: results and formulas of memo, account, side, amount
    // and quantity.
    struct Shown {
        QString memo, account, side, amount, quantity;
        QString memoFormula, amountFormula, quantityFormula;
    };

    CTemplateVoucherRun(platform::db::Database& db, const QString& number, int year, int month,
                        int day);

    // The template itself; FALSE when there is none.
    bool LoadTemplate();
    const EntryTemplateRecord& Template() const { return m_template; }

    // Prepares the calculator, reads and expands the lines. A pattern the condition builder
    // refuses is passed to `warn` as its message and its line left out.
    StartResult Start(const std::function<void(const QString&)>& warn);
    // Evaluates lines until every line is done (TRUE) or, with `pause`, one line was evaluated;
    // `evaluated` is told after each line that was evaluated (LastShown holds it). An exception
    // (the run's memory refused) ends the run before it reaches the caller, who goes on only
    // from Start.
    bool Step(bool pause, const std::function<void()>& evaluated = {});
    // Before the next Step after a pause: false when a file the run read changed while it
    // waited. The lines made so far then belong to a state the file no longer holds: the run
    // has let everything it read go, and only Start begins it again. Failures as Step.
    bool Resume();
    bool IsFinished() const { return m_finished >= m_live; }

    const Shown& LastShown() const { return m_shown; }
    const CVoucherLineArray& Result() const { return m_result; }
    // The working list: the template lines after expansion; once finished, without the lines
    // that made no voucher line.
    const CEntryTemplateLineArray& WorkingLines() const { return m_lines; }
    CCaculateChild& Calculator() { return m_calculator; }

private:
    // Step within the run.
    bool EvaluateLines(bool pause, const std::function<void()>& evaluated);
    // TRUE when the current line was evaluated (not skipped as finished or of another pass).
    bool EvaluateCurrent();
    void Advance();
    // Takes the lines that made no voucher line out of the working list.
    void DropLeftOut();
    void ExpandAccounts(const std::function<void(const QString&)>& warn);
    QString ErrorText() const;

    platform::db::Database& m_db;
    QString m_number;
    int m_year, m_month, m_day;
    EntryTemplateRecord m_template;
    CCaculateChild m_calculator;
    enum LineState : char { kPending, kDone, kDropped };
    CEntryTemplateLineArray m_lines;
    std::vector<LineState> m_state;  // by line of m_lines
    int m_live = 0;                  // lines not dropped
    CVoucherLineArray m_result;
    int m_index = -1;
    int m_finished = 0;
    Shown m_shown;
};
