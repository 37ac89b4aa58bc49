#include "ledger/templates/model/TemplateVoucher.h"

#include <QSet>
#include <cmath>

#include "core/text/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

namespace {

// Passes are one or two digits.
constexpr int kLastPass = 99;

}  // namespace

CTemplateVoucherRun::CTemplateVoucherRun(platform::db::Database& db, const QString& number,
                                         int year, int month, int day)
    : m_db(db), m_number(number), m_year(year), m_month(month), m_day(day) {}

bool CTemplateVoucherRun::LoadTemplate() {
    return !LoadEntryTemplate(m_template, m_number, m_db).isEmpty();
}

QString CTemplateVoucherRun::ErrorText() const {
    int code = 0, position = 0;
    QString message;
    m_calculator.GetErrorMessage(code, message, position);
    return message.isEmpty() ? QStringLiteral("出错(%1)").arg(code) : message;
}

CTemplateVoucherRun::StartResult CTemplateVoucherRun::Start(
    const std::function<void(const QString&)>& warn) {
    if (m_template.N.isEmpty() && !LoadTemplate()) return kNoTemplate;
    m_calculator.m_variables = CVariableSet();
    m_calculator.m_variables.nSoft = 1;
    m_calculator.m_variables.nNo = 0;
    m_calculator.m_variables.Load(m_db);
    m_calculator.m_nYear = m_year;
    m_calculator.m_nMonth = m_month;
    m_calculator.m_nDay = m_day;
    m_calculator.m_dDebitTotal = 0;
    m_calculator.m_dCreditTotal = 0;
    m_calculator.OpenDataFile(m_db.Name());
    m_calculator.m_bComments = 1;
    m_calculator.m_nPass = 0;
    m_calculator.PrepareEvaluation();
    m_index = 0;
    m_finished = 0;
    m_result.RemoveAll();
    m_shown = Shown();
    m_lines.RemoveAll();
    if (LoadEntryTemplateLines(m_template.N, m_lines, m_db) == 0) return kNoLines;
    ExpandAccounts(warn);
    m_state.assign(size_t(m_lines.GetSize()), kPending);
    m_live = m_lines.GetSize();
    // A template line stands for every account its pattern matches, each fetching its figures:
    // the fetches share what they read until the voucher is computed. What the caller saves in
    // between is seen (the run drops what it read once the file has changed).
    m_calculator.BeginFetchRun();
    return kStarted;
}

void CTemplateVoucherRun::ExpandAccounts(const std::function<void(const QString&)>& warn) {
    // The chart once: an account is lowest-level when no other code continues it with "-".
    QSet<QString> parents;
    {
        platform::db::PreparedStatement codes(m_db, QStringLiteral("Select KNO From SUBT"));
        while (codes.Step()) {
            const QString code = codes.GetText(0);
            for (qsizetype dash = code.lastIndexOf(u'-'); dash > 0;
                 dash = code.lastIndexOf(u'-', dash - 1))
                parents.insert(code.left(dash));
        }
    }
    // The expanded lines are gathered in a list of their own: a pattern may stand for thousands
    // of accounts, and inserting them into the template's list would move its rest each time.
    CEntryTemplateLineArray expanded;
    for (int i = 0; i < m_lines.GetSize(); ++i) {
        const EntryTemplateLineRecord& line = m_lines[i];
        if (line.KNO.trimmed().isEmpty()) continue;
        QString condition = line.KNO;
        if (!m_calculator.BuildCodeCondition(condition, QStringLiteral("KNO"),
                                             QStringLiteral("-"))) {
            if (warn) warn(QStringLiteral("科目“%1”出错！").arg(line.KNO));
            continue;
        }
        // SQLite promises no order for DISTINCT: the codes are asked for in code order.
        platform::db::PreparedStatement accounts(
            m_db,
            QStringLiteral("SELECT DISTINCT KNO FROM SUBT WHERE %1 ORDER BY KNO").arg(condition));
        while (accounts.Step()) {
            const QString code = accounts.GetText(0);
            if (parents.contains(code)) continue;
            EntryTemplateLineRecord made = line;
            made.KNO = code;
            expanded.Add(made);
        }
    }
    m_lines = std::move(expanded);
}

void CTemplateVoucherRun::Advance() {
    if (m_index < m_lines.GetSize() - 1) {
        ++m_index;
    } else {
        m_index = 0;
        ++m_calculator.m_nPass;
    }
}

bool CTemplateVoucherRun::Step(bool pause, const std::function<void()>& evaluated) {
    return m_calculator.EndFetchRunOnFailure([&] { return EvaluateLines(pause, evaluated); });
}

bool CTemplateVoucherRun::EvaluateLines(bool pause, const std::function<void()>& evaluated) {
    while (m_finished < m_live) {
        if (m_calculator.m_nPass > kLastPass) {
            // Every pass has been walked: what is not done by now never will be.
            for (LineState& state : m_state)
                if (state == kPending) state = kDropped;
            m_live = m_finished;
            break;
        }
        if (m_index >= m_lines.GetSize()) Advance();
        if (!EvaluateCurrent()) continue;
        if (evaluated) evaluated();
        if (pause) break;
    }
    if (!IsFinished()) {
        // The caller waits for the user now.
        m_calculator.PauseFetchRun();
        return false;
    }
    DropLeftOut();
    m_calculator.EndFetchRun();
    return true;
}

bool CTemplateVoucherRun::Resume() {
    if (m_calculator.EndFetchRunOnFailure([this] { return m_calculator.ResumeFetchRun(); }))
        return true;
    m_calculator.EndFetchRun();
    return false;
}

void CTemplateVoucherRun::DropLeftOut() {
    if (m_live == m_lines.GetSize()) return;
    CEntryTemplateLineArray kept;
    for (int i = 0; i < m_lines.GetSize(); ++i)
        if (m_state[size_t(i)] != kDropped) kept.Add(m_lines[i]);
    m_lines = std::move(kept);
    m_state.assign(size_t(m_lines.GetSize()), kDone);
    m_index = 0;
}

bool CTemplateVoucherRun::EvaluateCurrent() {
    if (m_state[size_t(m_index)] != kPending) {
        Advance();
        return false;
    }
    const EntryTemplateLineRecord line = m_lines[m_index];
    CCaculateChild& c = m_calculator;
    c.m_contextTexts[0] = line.KNO;

    c.m_bLabelFilter = 1;
    double amount = 0;
    const bool amountOk = c.CalculateNumber(line.FML, amount);
    if (c.m_nLabel != c.m_nPass) {
        Advance();
        return false;
    }
    m_shown = Shown();
    if (amountOk) {
        amount = RoundTo(amount, 2);
        m_shown.amount = FormatNumber(amount, 0, 0, 2);
    } else {
        amount = 0;
        m_shown.amount = ErrorText();
    }
    c.m_bLabelFilter = 0;
    double quantity = 0;
    const bool quantityOk = c.CalculateNumber(line.FMLNU, quantity);
    if (quantityOk) {
        quantity = RoundTo(quantity, 4);
        m_shown.quantity = FormatNumber(quantity, 0, 0, 4);
    } else {
        quantity = 0;
        m_shown.quantity = ErrorText();
    }
    QString memo;
    int memoType = CCaculate::kText;
    const bool memoOk = c.Calculate(memo, memoType, line.MRY);
    m_shown.memo = memoOk ? memo : ErrorText();
    m_shown.account = line.KNO;
    m_shown.side = line.direction < 0 ? QStringLiteral("贷") : QStringLiteral("借");
    m_shown.memoFormula = line.MRY;
    m_shown.amountFormula = line.FML;
    m_shown.quantityFormula = line.FMLNU;

    // A line whose amount could not be computed would post a wrong figure unnoticed: it is left
    // out like one whose quantity or memo failed, whatever its quantity.
    if (amountOk && quantityOk && memoOk &&
        (std::fabs(amount) > 0.001 || std::fabs(quantity) > 0.0000001)) {
        if (line.direction > 0)
            c.m_dDebitTotal += amount;
        else
            c.m_dCreditTotal += amount;
        VoucherLineRecord made;
        made.MRY = memo;
        made.KNO = line.KNO;
        made.F = line.direction > 0 ? 1 : -1;
        made.MY = amount;
        made.NU = quantity;
        m_result.Add(made);
        m_state[size_t(m_index)] = kDone;
        ++m_finished;
    } else {
        // Left out of the voucher. The line stays in the list until the run ends and is skipped
        // meanwhile: taking it out of the middle would move every line after it, for each of
        // thousands of lines that come out zero.
        m_state[size_t(m_index)] = kDropped;
        --m_live;
    }
    Advance();
    return true;
}
