// The ledger's fetch functions read a year data file through any fetch context, without the
// application's calculator: turnovers and balances of posted lines, and the failures of their
// arguments left in the calling calculator.

#include <gtest/gtest.h>

#include "core/formula/Caculate.h"
#include "ledger/fetch/LedgerFetch.h"
#include "platform/db/PreparedStatement.h"
#include "report/fetch/FetchContext.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

// A calculator that is its own fetch context over one open year data file: #z names that file
// ("year"), #y the months 1 to 12; any other file fails to open.
class YearFileCalculator : public CCaculate, public CFetchContext {
public:
    // CCaculate is the first base and so already constructed when CFetchContext receives the
    // reference to it. The database is only referenced and must outlive the calculator.
    explicit YearFileCalculator(platform::db::Database& db)
        : CFetchContext(static_cast<CCaculate&>(*this)), db_(db) {}

    // The new calculator shares the database but starts with no file selected.
    std::unique_ptr<CCaculate> CreateObject() const override {
        return std::make_unique<YearFileCalculator>(db_);
    }
    // Names arrive without the "#". Both values are given as text, the months as the range "1:12";
    // other names go to the base calculator.
    bool GetVariableValue(const QString& name, QString& value, int& type) override {
        if (name != u"z" && name != u"y") return CCaculate::GetVariableValue(name, value, type);
        value = name == u"z" ? QStringLiteral("year") : QStringLiteral("1:12");
        type = kText;
        return true;
    }
    // A refused path records the error in this calculator and leaves an earlier selection as it
    // was.
    bool SelectDataFile(const QString& path) override {
        if (path != u"year") {
            SetError(kErrOpenDatabase);
            return false;
        }
        selected_ = &db_;
        return true;
    }
    // Null until SelectDataFile has succeeded once.
    platform::db::Database* GetDataDatabase() const override { return selected_; }
    // Without a run, there are no sums kept between calls to answer from.
    CFetchRun* GetFetchRun() const override { return nullptr; }
    QDate GetCalculationDate() const override { return QDate(2007, 12, 31); }

private:
    platform::db::Database& db_;
    platform::db::Database* selected_ = nullptr;
};

class LedgerFetchContext : public LedgerYearFile {
protected:
    // The base SetUp comes first because the insert below needs the open file behind Db().
    void SetUp() override {
        LedgerYearFile::SetUp();
        struct Line {
            const char* month;
            const char* number;  // "" for an opening row
            const char* account;
            int side;
            double amount;
            const char* state;
        };
        // Account 1001 opens with 1000, gains 300 in January and loses 100 in February. The March
        // lines have state "0" and a large amount, so counting them by mistake would show in any
        // balance that reaches March.
        const Line lines[] = {
            {"01", "", "1001", 1, 1000, "4"},      {"01", "0001", "1001", 1, 300, "4"},
            {"01", "0001", "2001", -1, 300, "4"},  {"02", "0001", "2001", 1, 100, "4"},
            {"02", "0001", "1001", -1, 100, "4"},  {"03", "0001", "1001", 1, 9999, "0"},
            {"03", "0001", "2001", -1, 9999, "0"},
        };
        // The nine bound positions follow the question marks only; MRY, NU, OPNO and LY are
        // literals in the statement. Each pass binds all nine again, so no value carries over from
        // the previous row.
        platform::db::PreparedStatement insert(
            Db(), QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                 "Values(?,?,?,'',?,?,?,0,?,?,'101','0',?)"));
        int rn = 0;
        for (const Line& line : lines) {
            const QString number = QString::fromLatin1(line.number);
            // An opening row gets 0, and voucher lines count on from there across vouchers, so
            // January has 1 and 2 and February 3 and 4.
            rn = number.isEmpty() ? 0 : rn + 1;
            insert.BindText(1, QStringLiteral("2007%115").arg(QLatin1String(line.month)));
            insert.BindText(2, number);
            insert.BindLong(3, rn);
            insert.BindText(4, QString::fromLatin1(line.account));
            insert.BindLong(5, line.side);
            insert.BindDouble(6, line.amount);
            insert.BindText(7, QString::fromLatin1(line.state));
            insert.BindText(8, QString::fromLatin1(line.month));
            // bz is "0" for an opening row and "1" for a voucher line.
            insert.BindText(9, number.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
            insert.Execute();
        }
    }

    // The result, or "error <code>" after a failure.
    QString Fetch(const char* name, const char* arguments) {
        // A new calculator per call keeps an error or a selected file from reaching the next case.
        YearFileCalculator calculator(Db());
        QString result;
        int type = 0;
        // A positive answer means a result, zero a name the ledger does not know, and a negative
        // one a failure whose code is read from this same calculator.
        const int answer = CallLedgerFunction(calculator, QString::fromLatin1(name),
                                              QString::fromLatin1(arguments), result, type);
        if (answer > 0) return result;
        int code = 0;
        int position = 0;
        QString message;
        calculator.GetErrorMessage(code, message, position);
        return answer < 0 ? QStringLiteral("error %1").arg(code) : QStringLiteral("no answer");
    }
};

TEST_F(LedgerFetchContext, TurnoversAndBalancesOfPostedLines) {
    struct Case {
        const char* name;
        const char* arguments;
        const char* result;
    };
    // yjm(1001,1) is 1000 + 300 = 1300, and yjm(1001,3) is 1300 - 100 = 1200 without the unposted
    // 9999. ydm counts a credit balance as positive: 300 - 100 = 200 for 2001. fj(1001) has no
    // month argument and takes #y, the whole year.
    const Case cases[] = {
        {"fj", "1001,\"1:3\"", "300"}, {"fd", "1001,\"1:3\"", "100"}, {"fj", "1001", "300"},
        {"yjc", "1001,1", "1000"},     {"yjm", "1001,1", "1300"},     {"yjm", "1001,3", "1200"},
        {"ydm", "2001,3", "200"},      {"nj", "2001,2", "100"},       {"xyz", "1001", "no answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + c.arguments + ")");
        EXPECT_EQ(Fetch(c.name, c.arguments), QString::fromUtf8(c.result));
    }
}

TEST_F(LedgerFetchContext, FailuresAreTheCallingCalculators) {
    // The third argument names the file, and SelectDataFile refuses all but "year".
    EXPECT_EQ(Fetch("fj", "1001,3,\"other\""),
              QStringLiteral("error %1").arg(CFetchContext::kErrOpenDatabase));
    // A balance needs one month, so a range that fj accepts is an error for yjm.
    EXPECT_EQ(Fetch("yjm", "1001,\"1:3\""),
              QStringLiteral("error %1").arg(CFetchContext::kErrMonthBlock));
    EXPECT_EQ(Fetch("fj", "1001,\"1:x\""),
              QStringLiteral("error %1").arg(CFetchContext::kErrMonth));
}

}  // namespace
