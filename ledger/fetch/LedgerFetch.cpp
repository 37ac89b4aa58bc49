// The general ledger's fetch functions. Each family reads its arguments, turns account, month and
// fetch-flag arguments into SQL conditions through the calculator's builders, selects the year
// data file and sums posted lines of P0 (or PM for project and unit parts).

#include "ledger/fetch/LedgerFetch.h"

#include <cmath>
#include <functional>
#include <vector>

#include "core/data/LineStatus.h"
#include "core/data/SingleQueries.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/TextHelpers.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/fetch/LedgerRunSums.h"
#include "ledger/fetch/TransferLines.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "report/fetch/FetchContext.h"
#include "report/fetch/FetchFunctions.h"
#include "report/fetch/FetchNames.h"
#include "report/fetch/FetchNumber.h"
#include "report/variables/VariableSet.h"

using platform::db::Database;
using platform::db::DbException;

namespace {

// CallLedgerFunction hands these three back to the calculator. MultiKey::Read also returns
// kFailed, but next to its own 0 and 1, so its callers test for a negative value.
constexpr int kNotMine = 0;
constexpr int kDone = 1;
constexpr int kFailed = -1;

// An account argument written in these characters is kept as text, so 1001-1003 is read as a code
// list and not calculated as a subtraction. Other arguments are evaluated first, see
// MultiKey::Read.
const QString kKeyCharacters = QStringLiteral("0123456789-\\;*?");

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Splits at the separator outside double quotes.
QStringList SplitOutsideQuotes(const QString& text, QChar separator) {
    // Empty parts are kept so that the position of a part still tells its column: 1001\\02 split
    // at the backslash gives 1001, an empty text and 02.
    QStringList parts;
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The quote itself stays in the part. An opening quote without a closing one keeps the
        // rest of the text together as one part.
        if (text[i] == u'"') quoted = !quoted;
        if (text[i] == separator && !quoted) {
            parts << text.mid(from, i - from);
            from = i + 1;
        }
    }
    // A text without a separator is its one part, shared rather than copied.
    parts << (from == 0 ? text : text.mid(from));
    return parts;
}

// " And (bz='1' Or bz='2')" for the digits 12; empty without digits.
QString FetchFlagAlternative(const QString& digits) {
    if (digits.isEmpty()) return QString();
    QStringList pieces;
    for (QChar digit : digits) pieces << QStringLiteral("bz='%1'").arg(digit);
    // The parentheses hold the Or pieces together, because the text is appended to a chain of And
    // conditions. The leading " And " means it can only follow another condition.
    return QStringLiteral(" And (%1)").arg(pieces.join(QStringLiteral(" Or ")));
}

// A multi-part account argument "account\\project\\project2\\unit\\jc" read into the code
// selections of its parts; the SQL condition is written only when a query needs it.
class MultiKey {
public:
    // As BuildMultiKeyCondition: 1 for more than one part, 0 for one, -1 when it cannot be read.
    int Read(CFetchContext& calculator, const QString& argument);
    // The non-empty parts' conditions, each followed by " And ".
    QString Condition() const;
    // The accounts of an argument of one part, or null.
    const CCodeSelection* Accounts() const {
        // A blank argument counts as one part but leaves parts_ empty, hence both tests. With a
        // single part, the front entry can only be the account column. The pointer leads into
        // parts_ and is good until the next Read or the end of the key.
        return partCount_ == 1 && !parts_.empty() ? &parts_.front().second : nullptr;
    }

private:
    std::vector<std::pair<int, CCodeSelection>> parts_;  // by column, the empty parts left out
    qsizetype partCount_ = 0;
};

// The functions of one calculator call.
class LedgerCall {
public:
    // Holds references to the caller's arguments, result and type, so the object must not outlive
    // the call it was made for. A failing function may already have changed type_; the result
    // counts only when kDone is returned.
    LedgerCall(CFetchContext& calculator, const QString& arguments, QString& result, int& type)
        : c_(calculator), arguments_(arguments), result_(result), type_(type) {}

    int FetchPeriodDate();
    int FetchContextValue(const QString& name);
    int FetchNetExcluding(const QString& name, const QString& digits);
    int FetchTransfer(const QString& digits);
    int FetchTransferDifference(const QString& name, const QString& digits);
    int FetchBalance(const QString& canonical, bool amount, const QString& digits);
    int FetchSideBalances(const QString& canonical, bool amount, const QString& digits);

private:
    QString Argument(int index) const { return CCaculate::GetArgument(arguments_, index); }
    // The argument, or its default when blank.
    QString ArgumentOr(int index, const QString& fallback) const {
        // The default is a formula text such as #y and is still to be evaluated, just like an
        // argument the user wrote.
        const QString argument = Argument(index);
        return IsBlank(argument) ? fallback : argument;
    }
    bool Evaluate(const QString& formula, QString& value, int& type) {
        const CCaculate::Nested nested = c_.Calculator().CreateNested();
        return c_.Calculator().NestedCalculate(*nested, formula, value, type);
    }
    // The file argument (blank: #z) evaluated and made the database of the queries.
    bool SelectFile(int index) {
        QString path;
        int type = CCaculate::kText;
        const QString argument = Argument(index);
        // Without one, the value of #z is asked for directly rather than through a formula "#z"
        // in a nested calculator: every fetch of a report does this.
        if (IsBlank(argument) ? !c_.Calculator().GetVariableValue(QStringLiteral("z"), path, type)
                              : !Evaluate(argument, path, type))
            return false;
        return c_.SelectDataFile(path);
    }
    // A formula built from the argument texts, evaluated in a nested calculator.
    int EvaluateBuilt(const QString& formula) {
        // The type the formula reports is dropped: the result is handed on as a number, since the
        // formulas built here are sums and differences of number functions.
        QString value;
        int type = CCaculate::kNumber;
        if (!Evaluate(formula, value, type)) return kFailed;
        result_ = value;
        type_ = CCaculate::kNumber;
        return kDone;
    }
    int Number(double value) {
        result_ = FetchNumberText(value);
        type_ = CCaculate::kNumber;
        return kDone;
    }
    int EngineFailure(const DbException& error) {
        c_.FailWithMessage(platform::db::EngineErrorText(error));
        return kFailed;
    }
    // Gives the data database the context has selected at the moment, so SelectFile has to succeed
    // before a query or a look into the run's sums.
    Database& Db() { return *c_.GetDataDatabase(); }
    // Within a calculation run, the sums the run has read; null outside one.
    LedgerRunSums* RunSums() {
        // The sums belong to the run and not to this object, so a later call of the same run finds
        // what an earlier one has read.
        CFetchRun* run = c_.GetFetchRun();
        return run ? &run->PartOf<LedgerRunSums>(LedgerRunSums::kName) : nullptr;
    }
    // False when the voucher cannot be split, otherwise the amount moved in it for "tl".
    static bool VoucherTransferAmount(platform::db::PreparedStatement& lines, const QString& month,
                                      const QString& date, const QString& number, double& amount);
    // The answers of a calculation run, from the sums it has read (see LedgerRunSums).
    int RunTransfer(const CMonthSelection& months,
                    const std::function<const LedgerRunSums::Vouchers&()>& vouchers);
    int RunBalance(LedgerRunSums& sums, const QString& canonical, bool amount,
                   const QString& digits, const QString& table, const MultiKey& key,
                   const CMonthSelection& months);
    int RunSideBalances(LedgerRunSums& sums, const QString& canonical, bool amount,
                        const QString& digits, const QString& table, const MultiKey& key,
                        const CMonthSelection& months);

    CFetchContext& c_;
    const QString& arguments_;
    QString& result_;
    int& type_;
};

// Without an argument the whole date is returned as text, year first: 5 March 2024 gives 20240000
// + 300 + 5 = 20240305. With an argument one part of the date is returned as a number.
int LedgerCall::FetchPeriodDate() {
    if (!c_.Calculator().CheckArgCountRange(arguments_, 0, 1)) return kFailed;
    const QDate date = c_.GetCalculationDate();
    if (CCaculate::CountArguments(arguments_) == 0) {
        result_ = QString::number(date.year() * 10000 + date.month() * 100 + date.day());
        type_ = CCaculate::kText;
        return kDone;
    }
    const CCaculate::Nested nested = c_.Calculator().CreateNested();
    double which = 0;
    if (!c_.Calculator().NestedCalculateNumber(*nested, Argument(0), which)) return kFailed;
    // The fraction is cut off, not rounded, so 1.9 still asks for the month. There is no range
    // check: whatever is neither 0 nor 1 gives the day.
    const int part = int(std::trunc(which));
    result_ = QString::number(part == 0 ? date.year() : part == 1 ? date.month() : date.day());
    type_ = CCaculate::kNumber;
    return kDone;
}

int LedgerCall::FetchContextValue(const QString& name) {
    if (name != u"pk") {
        if (!c_.Calculator().CheckArgCount(arguments_, 0)) return kFailed;
        // p, jp and pj read the debit total; dp and pd, the names left over, read the credit
        // total.
        const bool debit = name == u"p" || name == u"jp" || name == u"pj";
        const double total = debit ? c_.m_dDebitTotal : c_.m_dCreditTotal;
        result_ = FetchNumberText(total, 2);
        type_ = CCaculate::kNumber;
        return kDone;
    }
    if (!c_.Calculator().CheckArgCountRange(arguments_, 0, 1)) return kFailed;
    type_ = CCaculate::kText;
    if (CCaculate::CountArguments(arguments_) == 0) {
        // The call without an argument has a text of its own in place 0. The indexed texts follow
        // it, so pk(0) reads place 1 and pk(3) place 4, and pk() is not the same as pk(0).
        result_ = c_.m_contextTexts[0];
        return kDone;
    }
    const CCaculate::Nested nested = c_.Calculator().CreateNested();
    double index = 0;
    if (!c_.Calculator().NestedCalculateNumber(*nested, Argument(0), index)) return kFailed;
    const int n = int(std::trunc(index));
    // Tested after the fraction is cut off, so 3.9 passes as 3. The test keeps n + 1 within places
    // 1 to 4.
    if (n < 0 || n > 3) return kFailed;
    result_ = c_.m_contextTexts[n + 1];
    return kDone;
}

// Calculates nothing itself but writes a formula of net movement and "tl" calls. For
// k1(1001,1002,3) it is n1(1002,3,#z)+tl1(1001,1002,3,#z)-tl1(1002,1001,3,#z). The flag digits are
// repeated in each call so that the three terms count lines by the same flags.
int LedgerCall::FetchNetExcluding(const QString& name, const QString& digits) {
    if (!c_.Calculator().CheckArgCountRange(arguments_, 2, 4)) return kFailed;
    const QString a = Argument(0);
    const QString b = Argument(1);
    const QString month = ArgumentOr(2, QStringLiteral("#y"));
    const QString file = ArgumentOr(3, QStringLiteral("#z"));
    // Without "d": B's net debit movement; with it: A's net credit movement. Either way the
    // amounts moved between A and B are taken out.
    const QString net = name.contains(u'd') ? QStringLiteral("nd%1(%2").arg(digits, a)
                                            : QStringLiteral("n%1(%2").arg(digits, b);
    // The signs are the same for both forms. A movement tl(a,b) debits A and credits B, so it
    // lowers B's net debit and A's net credit alike and is added back; the opposite movement is
    // subtracted. The texts go in with one arg call, so a percent sign inside an argument is not
    // taken for a placeholder.
    return EvaluateBuilt(QStringLiteral("%1,%2,%3)+tl%4(%5,%6,%2,%3)-tl%4(%6,%5,%2,%3)")
                             .arg(net, month, file, digits, a, b));
}

bool LedgerCall::VoucherTransferAmount(platform::db::PreparedStatement& lines, const QString& month,
                                       const QString& date, const QString& number, double& amount) {
    // The order of binding follows the question marks of the statement FetchTransfer prepares: TT,
    // T, CER.
    lines.BindText(1, month);
    lines.BindText(2, date);
    lines.BindText(3, number);
    TransferLines voucher;
    while (lines.Step()) voucher.Add(lines.GetLong(0) != 0, lines.GetLong(1), lines.GetDouble(2));
    // The statement is shared by the vouchers of a call and must be reset before the next one can
    // be bound. The amount does not need it any more, as the lines have been gathered in voucher.
    lines.Reset();
    return voucher.Amount(amount);
}

// Finds the vouchers that debit A or credit B, has each one split by TransferLines and adds up the
// amounts. Within a calculation run the split vouchers come from the run's sums, otherwise from
// two statements, and both ways should be changed together.
int LedgerCall::FetchTransfer(const QString& digits) {
    if (!c_.Calculator().CheckArgCountRange(arguments_, 2, 4)) return kFailed;
    CCodeSelection accountsA(QStringLiteral("-"));
    CCodeSelection accountsB(QStringLiteral("-"));
    CMonthSelection months;
    if (!c_.BuildCodeSelection(Argument(0), accountsA) ||
        !c_.BuildCodeSelection(Argument(1), accountsB) ||
        !c_.BuildMonthSelection(ArgumentOr(2, QStringLiteral("#y")), 0, months))
        return kFailed;
    const QString a = accountsA.Condition(QStringLiteral("KNO"));
    const QString b = accountsB.Condition(QStringLiteral("KNO"));
    if (!SelectFile(3)) return kFailed;
    const QString alternative = FetchFlagAlternative(digits);
    if (LedgerRunSums* sums = RunSums()) {
        using Vouchers = LedgerRunSums::Vouchers;
        // When the run can test the codes of both selections itself, the vouchers come from its
        // single reading of the posted lines; otherwise the database picks them by the SQL
        // conditions. The reading is passed as a function so that it happens inside RunTransfer's
        // try block and a database error becomes a failed call.
        if (accountsA.PatternsValid() && accountsB.PatternsValid())
            return RunTransfer(months, [&]() -> const Vouchers& {
                return sums->Transfers(Db(), accountsA, accountsB, digits);
            });
        return RunTransfer(
            months, [&]() -> const Vouchers& { return sums->Transfers(Db(), a, b, alternative); });
    }
    const QString month = months.Condition(QStringLiteral("TT"), QStringLiteral("CER"));
    try {
        // The vouchers of the months that debit A or credit B, then each voucher's lines. The
        // business month comes along so that each voucher is found through the index on
        // (TT,CER) rather than by reading the whole table.
        platform::db::PreparedStatement vouchers(
            Db(), QStringLiteral("SELECT TRIM(TT),TRIM(T),TRIM(CER) FROM P0 WHERE %5 AND %1 "
                                 "AND ((%2 AND F=1) OR (%3 AND F=-1))%4 GROUP BY TT,T,CER")
                      .arg(month, a, b, alternative, PostedSql()));
        // Prepared once and run again for each voucher. The fetch flag is left out here on purpose
        // of the split: it chooses the vouchers, but then their posted lines are read whatever
        // their flag, so that the counterpart lines are seen too. Column 0 marks the lines that
        // debit A or credit B.
        platform::db::PreparedStatement lines(
            Db(), QStringLiteral("SELECT iif((%1 And F=1) Or (%2 And F=-1),1,0),F,MY FROM P0 "
                                 "WHERE TT=? AND T=? AND CER=? AND %3 Order By Rn")
                      .arg(a, b, PostedSql()));
        double total = 0;
        while (vouchers.Step()) {
            double amount = 0;
            // One voucher that cannot be split fails the whole function; leaving it out would give
            // a total that is silently too small.
            if (!VoucherTransferAmount(lines, vouchers.GetText(0), vouchers.GetText(1),
                                       vouchers.GetText(2), amount))
                return kFailed;
            total += amount;
        }
        return Number(total);
    } catch (const DbException& error) {
        return EngineFailure(error);
    }
}

// The run keeps the vouchers of the whole file under the accounts and flags, without the months.
// The months are picked here, so calls that differ only in their month share one reading.
int LedgerCall::RunTransfer(const CMonthSelection& months,
                            const std::function<const LedgerRunSums::Vouchers&()>& vouchers) {
    try {
        double total = 0;
        for (const LedgerRunSums::Voucher& voucher : vouchers()) {
            // The 0 says that the row's CER is not empty, in the terms of
            // LedgerRunSums::Group::blank. The month is tested before splits, so a voucher of
            // another month that cannot be split does not fail this call, just as the SQL way
            // would not have read it.
            if (!months.Contains(voucher.month, voucher.monthNull, 0)) continue;
            if (!voucher.splits) return kFailed;
            total += voucher.amount;
        }
        return Number(total);
    } catch (const DbException& error) {
        return EngineFailure(error);
    }
}

// Rewrites the call as a sum of "tl" terms. tll(a,b) becomes tl(a,b)-tl(b,a). tp and tpp take a
// list of entry types and make a term from the debit and credit accounts of each type found; tpp
// also subtracts the opposite direction, tp does not.
int LedgerCall::FetchTransferDifference(const QString& name, const QString& digits) {
    const bool pair = name == u"tll";
    if (!(pair ? c_.Calculator().CheckArgCountRange(arguments_, 2, 4)
               : c_.Calculator().CheckArgCountRange(arguments_, 1, 3)))
        return kFailed;
    // tll has two account arguments before the month, the others a single list of types, so month
    // and file move by one place.
    const int monthIndex = pair ? 2 : 1;
    const QString month = ArgumentOr(monthIndex, QStringLiteral("#y"));
    const QString file = ArgumentOr(monthIndex + 1, QStringLiteral("#z"));
    // The entry types below are read from this file. The built formula names the file again,
    // because its "tl" calls are evaluated in a nested calculator and select their file
    // themselves.
    if (!SelectFile(monthIndex + 1)) return kFailed;
    const auto term = [&](const QString& debit, const QString& credit, bool difference) {
        QString text = QStringLiteral("tl%1(%2,%3,%4,%5)").arg(digits, debit, credit, month, file);
        if (difference)
            text += QStringLiteral("-tl%1(%2,%3,%4,%5)").arg(digits, credit, debit, month, file);
        return text;
    };
    if (pair) return EvaluateBuilt(term(Argument(0), Argument(1), true));

    QString types;
    int typesType = CCaculate::kText;
    if (!Evaluate(Argument(0), types, typesType)) return kFailed;
    QStringList terms;
    try {
        for (const QString& piece : types.split(u';')) {
            if (IsBlank(piece)) continue;
            // Entry types are looked up by a code filled with zeros to four digits: " 7" becomes
            // 0007, while 12345 keeps its five digits. A piece that is not a number converts to 0
            // and is looked up as 0000.
            const QString code =
                QStringLiteral("%1").arg(piece.trimmed().toLongLong(), 4, 10, QChar(u'0'));
            if (LedgerRunSums* sums = RunSums()) {
                // The run remembers a code without an entry type as well, so it is not looked up a
                // second time. Such a code adds no term, in a run or outside one.
                const std::optional<EntryTypeRecord>& entryType = sums->EntryType(Db(), code);
                if (entryType) terms << term(entryType->debit, entryType->credit, name == u"tpp");
                continue;
            }
            EntryTypeRecord entryType;
            if (!ReadEntryType(entryType, code, Db())) continue;
            terms << term(entryType.debit, entryType.credit, name == u"tpp");
        }
    } catch (const DbException& error) {
        return EngineFailure(error);
    }
    return EvaluateBuilt(terms.join(u'+'));
}

// Reads the sum of one account argument over the chosen months. The second letter of the name
// gives the side shown as positive, and a final c or m tells the balance at the start from that at
// the end of the month.
int LedgerCall::FetchBalance(const QString& canonical, bool amount, const QString& digits) {
    if (!c_.Calculator().CheckArgCountRange(arguments_, 1, 3)) return kFailed;
    MultiKey key;
    const int multi = key.Read(c_, Argument(0));
    if (multi < 0) return kFailed;
    const QChar first = canonical[0];
    // Mode 1 is the balance at the start (yjc, ydc), 2 the balance at the end (yjm, ydm) and 0 the
    // movement within the months (fj, fd, nj, nd). The final c has to be tested first, as yjc also
    // begins with y.
    const int mode = canonical.endsWith(u'c') ? 1 : first == u'y' ? 2 : 0;
    CMonthSelection months;
    if (!c_.BuildMonthSelection(ArgumentOr(1, QStringLiteral("#y")), mode, months)) return kFailed;
    if (!SelectFile(2)) return kFailed;
    const QString table = multi ? QStringLiteral("PM") : QStringLiteral("P0");
    // From here a run answers from its sums. The SQL texts below are written only outside a run,
    // or by RunBalance when it needs them.
    if (LedgerRunSums* sums = RunSums())
        return RunBalance(*sums, canonical, amount, digits, table, key, months);
    const QString keys = key.Condition();
    const QString month = months.Condition(QStringLiteral("TT"), QStringLiteral("CER"));
    const QString alternative = FetchFlagAlternative(digits);
    const QString column = amount ? QStringLiteral("My") : QStringLiteral("Nu");
    // fj and fd choose the lines of one side and sum them unsigned; the other names multiply by f,
    // which gives debits less credits. Sum over no rows is null, so the count turns that case into
    // 0. The keys end in " And " themselves, which is why the month condition follows them
    // directly.
    QString sql;
    if (canonical == u"fj" || canonical == u"fd")
        sql = QStringLiteral(
                  "Select iif(Count(*)>0,Sum(%1),0) From %2 Where %7 And %3 %4 "
                  "And f=%5%6")
                  .arg(column, table, keys, month, canonical == u"fj" ? u"1" : u"-1", alternative,
                       PostedSql());
    else
        sql = QStringLiteral("Select iif(Count(*)>0,Sum(f*%1),0) From %2 Where %6 And %3 %4%5")
                  .arg(column, table, keys, month, alternative, PostedSql());
    try {
        double value = QuerySingleDouble(Db(), sql);
        // The sum is debits less credits, so the credit names turn its sign: debits of 300 and
        // credits of 500 give -200, which ydm shows as 200. fd is left alone because it has summed
        // the credit lines unsigned.
        if (first != u'f' && canonical[1] == u'd') value = -value;
        return Number(value);
    } catch (const DbException& error) {
        return EngineFailure(error);
    }
}

// Balances each account separately and adds up those on the side asked for, without setting one
// side off against the other. With balances of 100, -30 and 50 tjm gives 150 and tdm 30, where yjm
// would give 120.
int LedgerCall::FetchSideBalances(const QString& canonical, bool amount, const QString& digits) {
    if (!c_.Calculator().CheckArgCountRange(arguments_, 1, 3)) return kFailed;
    MultiKey key;
    const int multi = key.Read(c_, Argument(0));
    if (multi < 0) return kFailed;
    CMonthSelection months;
    if (!c_.BuildMonthSelection(ArgumentOr(1, QStringLiteral("#y")),
                                canonical.endsWith(u'c') ? 1 : 2, months))
        return kFailed;
    if (!SelectFile(2)) return kFailed;
    if (LedgerRunSums* sums = RunSums())
        return RunSideBalances(*sums, canonical, amount, digits,
                               multi ? QStringLiteral("PM") : QStringLiteral("P0"), key, months);
    const QString keys = key.Condition();
    const QString month = months.Condition(QStringLiteral("TT"), QStringLiteral("CER"));
    const QString alternative = FetchFlagAlternative(digits);
    const QString column = amount ? QStringLiteral("My") : QStringLiteral("Nu");
    // One balance per account (or account, project and unit) under the argument, grouped by
    // exactly that key: a key compared by prefix would also take in longer codes beginning with
    // it (project 01 and 011) and count their rows twice.
    const QString sql =
        multi ? QStringLiteral(
                    "SELECT SUM(F*%1) FROM PM WHERE %5 AND %2 %3%4 "
                    "GROUP BY KNO,KNO0,KNO1,DW")
                    .arg(column, keys, month, alternative, PostedSql())
              : QStringLiteral("SELECT SUM(F*%1) FROM P0 WHERE %5 AND %2 %3%4 GROUP BY KNO")
                    .arg(column, keys, month, alternative, PostedSql());
    const bool debit = canonical[1] == u'j';
    try {
        platform::db::PreparedStatement balances(Db(), sql);
        double total = 0;
        while (balances.Step()) {
            const double value = balances.GetDouble(0);
            // Floating-point sums of lines that cancel out can leave a tiny remainder; the limit
            // keeps it from counting as a balance on either side.
            if (debit && value > 0.000001) total += value;
            // Credit balances are negative here, so subtracting them builds a positive total.
            if (!debit && value < -0.000001) total -= value;
        }
        return Number(total);
    } catch (const DbException& error) {
        return EngineFailure(error);
    }
}

// A sum of many group sums, compensated so that it comes as close to the exact sum as the
// database's own sum over the lines.
class Total {
public:
    // After a rounded addition the smaller number has lost its low digits; taking the sum from the
    // larger one and adding the smaller gives back what was lost. Adding 1e16, 1 and -1e16 leaves
    // sum_ at 0 and compensation_ at 1, so Value() is 1 where a plain sum gives 0. The order of
    // the operations must stay as written.
    void Add(double value) {
        const double sum = sum_ + value;
        compensation_ +=
            std::fabs(sum_) >= std::fabs(value) ? (sum_ - sum) + value : (value - sum) + sum_;
        sum_ = sum;
    }
    double Value() const { return sum_ + compensation_; }

private:
    double sum_ = 0;
    double compensation_ = 0;
};

// Whether the run's sums of all accounts can answer for the accounts: a one-part argument whose
// codes the run can test itself.
bool FromAccountSums(const CCodeSelection* accounts) {
    // Accounts() is null for several parts and for a blank argument. These, and selections whose
    // patterns the run cannot test, are grouped by the database from the SQL condition instead.
    return accounts && !accounts->IsEmpty() && accounts->PatternsValid();
}

// Gives the answer of FetchBalance's query from sums already grouped by month, row kind, side and,
// on request, fetch flag. Whatever changes in that query has to change here too, or a cell would
// differ inside and outside a run.
int LedgerCall::RunBalance(LedgerRunSums& sums, const QString& canonical, bool amount,
                           const QString& digits, const QString& table, const MultiKey& key,
                           const CMonthSelection& months) {
    // fj and fd: the lines of one side; the others: debits less credits.
    const int side = canonical == u"fj" ? 1 : canonical == u"fd" ? -1 : 0;
    // Groups are kept apart by fetch flag only when digits ask for it; without digits there are
    // fewer groups to visit.
    const bool byFlag = !digits.isEmpty();
    try {
        Total total;
        const CCodeSelection* accounts = key.Accounts();
        // Both calls return a reference to groups the run holds, so the choice between them copies
        // nothing.
        for (const LedgerRunSums::Group& group :
             FromAccountSums(accounts) ? sums.Lines(Db(), *accounts, byFlag)
                                       : sums.Lines(Db(), table, key.Condition(), byFlag)) {
            if (!months.Contains(group.month, group.monthNull, group.blank) ||
                !FlagIsOneOf(group, digits))
                continue;
            // Signed sums already have F multiplied in. For one side the unsigned sums are taken,
            // and a group whose F is null is passed over, as the SQL comparison f=1 would not
            // match it either.
            if (side == 0)
                total.Add(amount ? group.signedAmount : group.signedQuantity);
            else if (!group.sideNull && group.side == side)
                total.Add(amount ? group.amount : group.quantity);
        }
        double value = total.Value();
        if (canonical[0] != u'f' && canonical[1] == u'd') value = -value;
        return Number(value);
    } catch (const DbException& error) {
        return EngineFailure(error);
    }
}

// The counterpart of FetchSideBalances in a run: each entry of keyed holds the groups of one
// account, or of one account, project and unit in PM, and is balanced separately before its side
// is decided.
int LedgerCall::RunSideBalances(LedgerRunSums& sums, const QString& canonical, bool amount,
                                const QString& digits, const QString& table, const MultiKey& key,
                                const CMonthSelection& months) {
    const bool debit = canonical[1] == u'j';
    const bool byFlag = !digits.isEmpty();
    try {
        double total = 0;
        // Pointers to groups the run owns, so that both sources can go through the same loop below
        // without copying the groups.
        std::vector<const LedgerRunSums::Groups*> keyed;
        if (const CCodeSelection* accounts = key.Accounts(); FromAccountSums(accounts)) {
            keyed = sums.KeyedLines(Db(), *accounts, byFlag);
        } else {
            for (const LedgerRunSums::Groups& groups :
                 sums.KeyedLines(Db(), table, key.Condition(), byFlag))
                keyed.push_back(&groups);
        }
        for (const LedgerRunSums::Groups* groups : keyed) {
            Total balance;
            bool any = false;
            for (const LedgerRunSums::Group& group : *groups) {
                if (!months.Contains(group.month, group.monthNull, group.blank) ||
                    !FlagIsOneOf(group, digits))
                    continue;
                balance.Add(amount ? group.signedAmount : group.signedQuantity);
                any = true;
            }
            // A key without a matching group would have no row in the grouped SQL, so it is passed
            // over here too.
            if (!any) continue;
            const double value = balance.Value();
            if (debit && value > 0.000001) total += value;
            if (!debit && value < -0.000001) total -= value;
        }
        return Number(total);
    } catch (const DbException& error) {
        return EngineFailure(error);
    }
}

// Works on a copy of the argument. The character test is made on the whole argument, so one other
// character, such as a quote or a #, sends all its parts through the calculator before they are
// split.
int MultiKey::Read(CFetchContext& calculator, const QString& argument) {
    QString keys = argument;
    if (!IsTextOfCharSet(keys, kKeyCharacters)) {
        int type = CCaculate::kText;
        const CCaculate::Nested nested = calculator.Calculator().CreateNested();
        if (!calculator.Calculator().NestedCalculate(*nested, argument, keys, type)) return kFailed;
    }
    const QStringList parts = SplitOutsideQuotes(keys, u'\\');
    // The limit is the number of columns in Condition(), which uses a part's position as its index
    // there.
    if (parts.size() > 5) return kFailed;
    parts_.clear();
    partCount_ = parts.size();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // An empty part sets no condition but keeps its position: 1001\\02 leaves entries for
        // columns 0 and 2, which are KNO and KNO1.
        if (parts[i].isEmpty()) continue;
        CCodeSelection codes(i == 0 ? QStringLiteral("-") : QString());
        if (!calculator.BuildCodeSelection(parts[i], codes)) return kFailed;
        parts_.emplace_back(int(i), std::move(codes));
    }
    return parts.size() > 1 ? 1 : 0;
}

QString MultiKey::Condition() const {
    // In the order of the argument's parts; the number stored with each selection is its index
    // here.
    static const char* const kColumns[] = {"KNO", "KNO0", "KNO1", "DW", "JC"};
    QString condition;
    for (const auto& [column, codes] : parts_)
        condition += codes.Condition(QLatin1String(kColumns[column])) + QStringLiteral(" And ");
    // Ends in " And " unless it is empty, so the caller must put a further condition behind it or
    // cut the ending off.
    return condition;
}

}  // namespace

// On failure the argument is left as it was, because Read does not write to it. accounts is set
// only for a single non-empty part, and as a copy, since the key ends with this function.
int BuildMultiKeyCondition(CFetchContext& calculator, QString& argument, CCodeSelection* accounts) {
    MultiKey key;
    const int multi = key.Read(calculator, argument);
    if (multi < 0) return kFailed;
    argument = key.Condition();
    if (accounts && key.Accounts()) *accounts = *key.Accounts();
    return multi;
}

int CallLedgerFunction(CFetchContext& calculator, const QString& name, const QString& arguments,
                       QString& result, int& type) {
    LedgerCall call(calculator, arguments, result, type);
    // The names without fetch-flag digits are matched before the digits are split off.
    if (name == u"pzt") return call.FetchPeriodDate();
    if (name == u"p" || name == u"jp" || name == u"pj" || name == u"dp" || name == u"pd" ||
        name == u"pk")
        return call.FetchContextValue(name);

    QString letters = name;
    QString digits;
    // Separates the trailing digits from the name, so that tl1 goes on as tl with the digits 1.
    if (!SplitFetchNameDigits(letters, digits)) return kNotMine;
    if (letters == u"k" || letters == u"kj" || letters == u"kd" || letters == u"jk" ||
        letters == u"dk")
        return call.FetchNetExcluding(letters, digits);
    // tl, tll, tp and tpp have to be taken out before the test for a leading t further down, which
    // sends the remaining names with that letter to FetchSideBalances.
    if (letters == u"tl") return call.FetchTransfer(digits);
    if (letters == u"tll" || letters == u"tp" || letters == u"tpp")
        return call.FetchTransferDifference(letters, digits);

    const int lowerCase = ParseLedgerFetchName(letters);
    if (lowerCase < 0) return kNotMine;
    // A result of 1 stands for a name in lower case and chooses the amount column My; otherwise
    // the quantity column Nu is summed.
    if (letters.startsWith(u't')) return call.FetchSideBalances(letters, lowerCase == 1, digits);
    return call.FetchBalance(letters, lowerCase == 1, digits);
}

void RegisterLedgerFetchFunctions(const void* owner) {
    // The names are listed in lower case and without digits. They share one handler, which tells
    // them apart by the name it is given.
    RegisterFetchFunctions(
        owner, {u"pzt", u"p",   u"jp",  u"pj",  u"dp",  u"pd",  u"pk",  u"k",  u"kj", u"kd",
                u"jk",  u"dk",  u"tl",  u"tll", u"tp",  u"tpp", u"fj",  u"fd", u"nj", u"nd",
                u"yjc", u"yjm", u"ydc", u"ydm", u"tjc", u"tjm", u"tdc", u"tdm"},
        CallLedgerFunction);
}

void AppendLedgerFetchVariables(CVariableSet& set) {
    // The fetch functions depend on #z and #y: a blank file or month argument falls back on them,
    // and SelectFile asks for z by name. #n and #y are formulas over pzt, so they follow the
    // calculation date.
    set.variables.Add(CVariable(QStringLiteral("#z"), QStringLiteral("zw()"), CVariable::kText,
                                QStringLiteral("当前账务数据文件名")));
    set.variables.Add(CVariable(QStringLiteral("#n"), QStringLiteral("pzt(0)"), CVariable::kNumber,
                                QStringLiteral("凭证年")));
    set.variables.Add(CVariable(QStringLiteral("#y"), QStringLiteral("pzt(1)"), CVariable::kNumber,
                                QStringLiteral("凭证月")));
}
