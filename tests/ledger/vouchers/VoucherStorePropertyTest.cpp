// Seeded random saves, rewrites, deletes, reviews and cancelled reviews through the voucher store,
// some of them failing half way (a line the engine refuses by its width, one a trigger refuses
// after the header and earlier lines went in, a review or cancellation whose line update a
// trigger refuses after the header was marked): after every step the file holds exactly the
// vouchers that were saved whole, every header with all its lines in its own state and no line
// without its header, and every posted voucher balances.

#include <QMap>
#include <QSet>
#include <random>

#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherReview.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "shell/app/CurrentSession.h"
#include "tests/ledger/support/LedgerFixture.h"

namespace {

// Keeps a model of the voucher file beside the real one and compares them after each of 300 random
// steps. A step reviews or cancels, deletes, rewrites or adds a voucher, and the model changes
// only when the store reports success. Triggers and an overlong memo make some calls fail part
// way. The step then ends by reading all headers and numbered lines back, so a half-written
// voucher shows up at the step that caused it.
class VoucherStoreProperty : public LedgerFixture {};

TEST_F(VoucherStoreProperty, VouchersStayWholeThroughInjectedFailures) {
    Db().Execute(
        QStringLiteral("CREATE TRIGGER Injected BEFORE INSERT ON P0 WHEN "
                       "rtrim(NEW.KNO)='9999' BEGIN SELECT RAISE(ABORT,'injected'); END"));
    // Review and cancellation fail on the lines, after the header changed, while FailNext is set.
    Db().Execute(QStringLiteral("CREATE TABLE FailNext(n INTEGER)"));
    // The trigger below reads this single row and each review step updates it, so it has to exist
    // before the first step.
    Db().Execute(QStringLiteral("Insert Into FailNext(n) Values(0)"));
    Db().Execute(
        QStringLiteral("CREATE TRIGGER InjectedMark BEFORE UPDATE ON P0 WHEN "
                       "(Select n From FailNext)=1 BEGIN SELECT RAISE(ABORT,'injected'); "
                       "END"));
    Db().Execute(QStringLiteral("Delete From SUBT"));
    // Each line that is meant to be stored uses this one account, so review has no reason to
    // refuse a voucher for its account.
    Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('1001','现金',1)"));
    Db().Execute(QStringLiteral("Delete From Flxz"));
    const QString path = app.GetSession().GetFilePath();
    auto actAs = [&](const char* op) {
        app.GetSession().SetPathAndOperator(path, QString::fromLatin1(op));
    };
    // The fixed seed repeats the same steps on each run with the same standard library, so a
    // reported step number can be reached again.
    std::mt19937 random(36);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // The expected file: month|number → "account:direction:cents" of each line; the reviewed.
    QMap<QString, QStringList> expected;
    QSet<QString> reviewed;

    for (int step = 0; step < 300; ++step) {
        const QString month = QString::number(pick(1, 3)).rightJustified(2, '0');
        // Of the 14 values, 10 to 13 review or cancel, 0 and 1 delete, 2 to 4 rewrite and 5 to 9
        // add. While no voucher is stored, each value adds one.
        const int action = pick(0, 13);
        if (action >= 10 && !expected.isEmpty()) {  // review or cancel, as operator 102
            // A key such as "03|0001" splits into the month with left(2) and the number with
            // mid(3).
            const QString key = expected.keys().at(pick(0, int(expected.size()) - 1));
            const bool fail = pick(0, 3) == 0;
            Db().Execute(QStringLiteral("Update FailNext Set n=%1").arg(fail ? 1 : 0));
            actAs("102");
            QString message;
            const bool cancel = reviewed.contains(key);
            const auto act = [&] {
                return cancel
                           ? CancelVoucherReview(message, key.left(2), key.mid(3), SessionOf(Db()))
                           : ReviewVoucher(message, key.left(2), key.mid(3), SessionOf(Db()));
            };
            bool threw = false;
            int done = 0;
            try {
                done = act();
            } catch (const platform::db::DbException&) {
                threw = true;
            }
            // An exception is allowed only when the failure was switched on. The reverse is not
            // required, since an unbalanced voucher is refused before its lines are updated.
            EXPECT_TRUE(!threw || fail);
            if (done) {
                EXPECT_FALSE(fail);
                cancel ? void(reviewed.remove(key)) : void(reviewed.insert(key));
            } else if (!threw) {
                // Imbalance is the one refusal accepted here. A cancellation therefore has to
                // succeed or throw.
                EXPECT_TRUE(message.endsWith(QStringLiteral("借贷不平，不能复核！")))
                    << message.toStdString();
            }
            actAs("101");
            // The switch must be off again before the next step, or its trigger could also stop
            // line updates in a delete or a save.
            Db().Execute(QStringLiteral("Update FailNext Set n=0"));
        } else if (action < 2 && !expected.isEmpty()) {
            const QString key = expected.keys().at(pick(0, int(expected.size()) - 1));
            // A posted voucher stays until its review is cancelled.
            ASSERT_EQ(bool(DeleteStoredVoucher({key.left(2), key.mid(3), {}}, SessionOf(Db()))),
                      reviewed.contains(key));
            if (!reviewed.contains(key)) expected.remove(key);
        } else {
            VoucherHeaderRecord header;
            PrepareNewVoucher(header, "2007" + month + "10", SessionOf(Db()));
            // Both stay empty for a new voucher, which tells SaveVoucher that nothing is replaced.
            QString replacedMonth, replacedNumber;
            if (action < 5 && !expected.isEmpty()) {  // rewrite a stored voucher in place
                const QString key = expected.keys().at(pick(0, int(expected.size()) - 1));
                replacedMonth = key.left(2);
                replacedNumber = key.mid(3);
                // The month drawn for this step is dropped in favour of the stored voucher's own,
                // so that date, month and number agree and the key stays the same.
                header.TT = replacedMonth;
                header.T = "2007" + replacedMonth + "10";
                header.CER = replacedNumber;
            }
            CVoucherLineArray lines;
            QStringList described;
            const int count = pick(2, 8);
            // About one save in four gets a bad line at a random position; -1 matches no index and
            // leaves the voucher good.
            const int failAt = pick(0, 3) == 0 ? pick(0, count - 1) : -1;
            const int failKind = pick(0, 1);
            // Some vouchers are saved unbalanced (a save never checks that): review refuses them.
            const qint64 off = pick(0, 4) == 0 ? pick(1, 500) : 0;
            qint64 debit = 0;
            for (int i = 0; i < count; ++i) {
                const bool last = i == count - 1;
                // The last line is the credit that closes the voucher: debits of 250 and 100 cents
                // give 350, or 353 with an offset of 3. With at least two lines, both sides are
                // present.
                const qint64 cents = last ? debit + off : pick(1, 1000000);
                VoucherLineRecord line{QStringLiteral("摘要%1").arg(i),
                                       QStringLiteral("1001"),
                                       last ? -1 : 1,
                                       cents / 100.0,
                                       0,
                                       QString()};
                if (!last) debit += cents;
                if (i == failAt) {
                    if (failKind == 0)
                        line.MRY = QString(21, QChar(u'长'));  // 42 bytes in a 40-byte column
                    else
                        line.KNO = QStringLiteral("9999");
                }
                lines.Add(line);
                described << QStringLiteral("%1:%2:%3").arg(line.KNO).arg(line.F).arg(cents);
            }
            const QString key = header.TT + "|" + header.CER;
            // This case comes before the bad line is considered, because a reviewed voucher is
            // refused with 0 and no exception, even when one of the new lines is bad.
            if (reviewed.contains(replacedMonth + "|" + replacedNumber)) {
                ASSERT_EQ(
                    SaveVoucher(header, lines, SessionOf(Db()), replacedMonth, replacedNumber), 0);
            } else if (failAt >= 0) {
                EXPECT_THROW(
                    SaveVoucher(header, lines, SessionOf(Db()), replacedMonth, replacedNumber),
                    platform::db::DbException);
            } else {
                ASSERT_EQ(
                    SaveVoucher(header, lines, SessionOf(Db()), replacedMonth, replacedNumber), 1);
                expected[key] = described;
            }
        }
        // A transaction left open by a failed call would take in the following steps and hide what
        // was really stored.
        ASSERT_EQ(Db().TransDepth(), 0);

        QMap<QString, QStringList> stored;
        QMap<QString, QString> marks;
        QSet<QString> storedReviewed;
        for (platform::db::Recordset set(Db(), QStringLiteral("Select TT,CER,MK,OPN From CerDir"));
             !set.IsEOF(); set.MoveNext()) {
            const QString key = set.GetText(0) + "|" + set.GetText(1);
            // Naming the key creates an empty entry, so a header without lines still appears in
            // the comparison and the line loop can recognise its header.
            stored[key];
            marks[key] = set.GetText(2);
            ASSERT_EQ(set.GetText(3), set.GetText(2) == u"4" ? QStringLiteral("102") : QString());
            if (set.GetText(2) == u"4") storedReviewed.insert(key);
        }
        for (platform::db::Recordset set(
                 Db(), QStringLiteral("Select TT,CER,RN,KNO,F,MY,MK From P0 Where CER<>'' "
                                      "Order By TT,CER,RN"));
             !set.IsEOF(); set.MoveNext()) {
            const QString key = set.GetText(0) + "|" + set.GetText(1);
            ASSERT_TRUE(stored.contains(key)) << "a line without its header: " << key.toStdString();
            ASSERT_EQ(set.GetText(6), marks[key]) << "a line in another state than its header";
            // The lines arrive ordered by RN, so with two already collected the next must be
            // number 3; a gap or a duplicate fails here.
            ASSERT_EQ(set.GetLong(2), stored[key].size() + 1) << "line numbers with a gap";
            // Rounding turns the stored amount back into whole cents; 0.29 * 100 comes out just
            // under 29 in floating point and would otherwise be cut to 28.
            stored[key] << QStringLiteral("%1:%2:%3")
                               .arg(set.GetText(3))
                               .arg(set.GetLong(4))
                               .arg(qRound64(set.GetDouble(5) * 100));
        }
        ASSERT_EQ(stored, expected) << "step " << step;
        ASSERT_EQ(storedReviewed, reviewed) << "step " << step;
        // Checks the balance from the stored amounts alone, independent of the model: debits are
        // added, other lines subtracted, and no reviewed voucher may be off by more than 0.001.
        ASSERT_EQ(Count(QStringLiteral("Select Count(*) From (Select TT,CER From P0 Where CER<>'' "
                                       "And MK='4' Group By TT,CER "
                                       "Having Abs(Sum(iif(F>0,MY,-MY)))>0.001)")),
                  0);
    }
}

}  // namespace
