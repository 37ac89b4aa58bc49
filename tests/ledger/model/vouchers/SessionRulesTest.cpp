// The voucher rules without an application: the operator, the year and the other modules' tables
// come from what the caller passes and registers, never from a login that is not there.

#include <QDateTime>

#include "core/session/KeyReferences.h"
#include "core/session/Session.h"
#include "core/system/LogSink.h"
#include "ledger/monthclose/MonthClose.h"
#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherReview.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/io/Clock.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

// Runs the voucher rules on a year file of 2007 while the clock is pinned to 15 March 2026, so a
// result that took its year from the clock would show at once. Each call is handed its own
// session, which lets one test act as several operators in turn on the same file. GenLink plays
// the table of another module that refers to vouchers by month and number.
class SessionRulesTest : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        platform::io::SetNowForTests(QDateTime(QDate(2026, 3, 15), QTime(8, 0)));
        Db().Execute(QStringLiteral("CREATE TABLE GenLink(YM CHAR(2),PZH CHAR(4),DOC CHAR(10))"));
    }
    void TearDown() override {
        // The registration is keyed by this fixture object and the pinned clock is set outside it,
        // so both are undone here before the object goes away.
        UnregisterKeyReferences(this);
        platform::io::SetNowForTests(QDateTime());
    }

    Session As(const char* operatorNo) {
        return Session{Db(), 2007, QString::fromLatin1(operatorNo)};
    }
    // A balanced voucher of month 3 prepared by the session's operator; its number.
    QString Store(const Session& session) {
        // The prepared header carries the operator, date and number into the save; one debit and
        // one credit of 100 keep the voucher balanced, so that a later review can post it.
        VoucherHeaderRecord header;
        PrepareNewVoucher(header, QStringLiteral("20070310"), session);
        CVoucherLineArray lines;
        lines.Add({QStringLiteral("付款"), QStringLiteral("1001"), 1, 100, 0, QString()});
        lines.Add({QStringLiteral("付款"), QStringLiteral("2001"), -1, 100, 0, QString()});
        EXPECT_EQ(SaveVoucher(header, lines, session), 1);
        return header.CER;
    }
};

TEST_F(SessionRulesTest, ANewVoucherIsTheSessionOperatorsInTheSessionYear) {
    VoucherHeaderRecord header;
    PrepareNewVoucher(header, QString(), As("102"));
    EXPECT_EQ(header.OPP, "102");
    // Today's day and month in the file's year, not in this year of the clock.
    EXPECT_EQ(header.T, "20070315");
    EXPECT_EQ(header.TT, "03");
    EXPECT_EQ(header.CER, "0001");
}

TEST_F(SessionRulesTest, OnlyThePreparerDeletesAndRegisteredTablesFollow) {
    // Answers only the deletion key and adds one table with its column list, month first and
    // number second, matching the GenLink row inserted below.
    RegisterKeyReferences(this, [](const QString& key, CTextArray& tables, CTextArray& columns) {
        if (key != u"CERDIR_DELETE") return;
        tables.Add(QStringLiteral("GenLink"));
        columns.Add(QStringLiteral("YM,PZH"));
    });
    const QString number = Store(As("102"));
    Db().Execute(
        QStringLiteral("Insert Into GenLink(YM,PZH,DOC) Values('03','%1','单')").arg(number));

    // A true result is a refusal: 103 did not prepare the voucher, so both its header and the
    // linked row must remain.
    EXPECT_TRUE(DeleteStoredVoucher({"03", number, {}}, As("103")));
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 1);
    EXPECT_EQ(Count("Select Count(*) From GenLink"), 1);

    EXPECT_FALSE(DeleteStoredVoucher({"03", number, {}}, As("102")));
    EXPECT_EQ(Count("Select Count(*) From CerDir"), 0);
    // Opening rows have an empty CER, so the condition counts voucher lines only.
    EXPECT_EQ(Count("Select Count(*) From P0 Where CER<>''"), 0);
    EXPECT_EQ(Count("Select Count(*) From GenLink"), 0);
}

TEST_F(SessionRulesTest, ReviewBelongsToTheSessionOperatorAndTheFileSaysWhatIsClosed) {
    const QString number = Store(As("102"));
    QString why;
    EXPECT_EQ(ReviewVoucher(why, "03", number, As("102")), 0);
    EXPECT_EQ(why, QStringLiteral("凭证：03_%1\n\t操作员与复核员相同，不能复核！").arg(number));
    ASSERT_EQ(ReviewVoucher(why, "03", number, As("103")), 1) << why.toStdString();
    EXPECT_EQ(Text("Select RTrim(OPN) From CerDir"), "103");

    // The review stored 103 in OPN, so 104 is turned away although the month is still open.
    EXPECT_EQ(CancelVoucherReview(why, "03", number, As("104")), 0);
    EXPECT_TRUE(why.endsWith(QStringLiteral("非您复核的凭证，不能取消它的复核！")));
    // Closed by another program after the login: the file's header, not a remembered one, counts.
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    // With MM at 3 month 3 counts as closed and even its reviewer is refused; with MM at 2 the
    // same call succeeds and empties OPN.
    EXPECT_EQ(CancelVoucherReview(why, "03", number, As("103")), 0);
    EXPECT_TRUE(why.endsWith(QStringLiteral("已被月结，不能取消它的复核！")));
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    EXPECT_EQ(CancelVoucherReview(why, "03", number, As("103")), 1) << why.toStdString();
    EXPECT_EQ(Text("Select RTrim(OPN) From CerDir"), "");
}

TEST_F(SessionRulesTest, TheCloseIsLoggedThroughTheInstalledWriter) {
    std::vector<std::pair<int, QString>> logged;
    // The writer captures a local vector by reference, so the previous one must be put back before
    // the test returns; the check in between is an EXPECT, which lets a failure still reach that
    // line.
    const LogWriter previous =
        SetLogWriter([&logged](int code, const QString& note) { logged.emplace_back(code, note); });
    QString why;
    EXPECT_EQ(CloseMonthChecked("01", Db(), why), 1) << why.toStdString();
    SetLogWriter(previous);
    EXPECT_EQ(MonthToClose(Db()), "02");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].first, 104);
    EXPECT_EQ(logged[0].second, "01 月份结账");
}

}  // namespace
