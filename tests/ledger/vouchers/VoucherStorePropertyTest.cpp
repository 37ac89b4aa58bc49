// Seeded random saves, rewrites and deletes through the voucher store, some of them failing half
// way (a line the engine refuses by its width, or one a trigger refuses after the header and
// earlier lines went in): after every step the file holds exactly the vouchers that were saved
// whole, every header with all its lines and no line without its header, each balanced.

#include <QMap>
#include <random>

#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "tests/ledger/support/LedgerFixture.h"

namespace {

class VoucherStoreProperty : public LedgerFixture {};

TEST_F(VoucherStoreProperty, VouchersStayWholeThroughInjectedFailures) {
    Db().Execute(
        QStringLiteral("CREATE TRIGGER Injected BEFORE INSERT ON P0 WHEN "
                       "rtrim(NEW.KNO)='9999' BEGIN SELECT RAISE(ABORT,'injected'); END"));
    std::mt19937 random(36);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // The expected file: month|number → "account:direction:cents" of each line.
    QMap<QString, QStringList> expected;

    for (int step = 0; step < 300; ++step) {
        const QString month = QString::number(pick(1, 3)).rightJustified(2, '0');
        const int action = pick(0, 9);
        if (action < 2 && !expected.isEmpty()) {
            const QString key = expected.keys().at(pick(0, int(expected.size()) - 1));
            ASSERT_EQ(DeleteVoucher(key.left(2), key.mid(3), Db(), true), 1);
            expected.remove(key);
        } else {
            VoucherHeaderRecord header;
            PrepareNewVoucher(header, "2007" + month + "10", Db());
            QString replacedMonth, replacedNumber;
            if (action < 5 && !expected.isEmpty()) {  // rewrite a stored voucher in place
                const QString key = expected.keys().at(pick(0, int(expected.size()) - 1));
                replacedMonth = key.left(2);
                replacedNumber = key.mid(3);
                header.TT = replacedMonth;
                header.T = "2007" + replacedMonth + "10";
                header.CER = replacedNumber;
            }
            CVoucherLineArray lines;
            QStringList described;
            const int count = pick(2, 8);
            const int failAt = pick(0, 3) == 0 ? pick(0, count - 1) : -1;
            const int failKind = pick(0, 1);
            qint64 debit = 0;
            for (int i = 0; i < count; ++i) {
                const bool last = i == count - 1;
                const qint64 cents = last ? debit : pick(1, 1000000);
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
            if (failAt >= 0) {
                EXPECT_THROW(SaveVoucher(header, lines, Db(), replacedMonth, replacedNumber),
                             platform::db::DbException);
            } else {
                ASSERT_EQ(SaveVoucher(header, lines, Db(), replacedMonth, replacedNumber), 1);
                expected[key] = described;
            }
        }
        ASSERT_EQ(Db().TransDepth(), 0);

        QMap<QString, QStringList> stored;
        for (platform::db::Recordset set(Db(), QStringLiteral("Select TT,CER From CerDir"));
             !set.IsEOF(); set.MoveNext())
            stored[set.GetText(0) + "|" + set.GetText(1)];
        for (platform::db::Recordset set(
                 Db(), QStringLiteral("Select TT,CER,RN,KNO,F,MY From P0 Where CER<>'' "
                                      "Order By TT,CER,RN"));
             !set.IsEOF(); set.MoveNext()) {
            const QString key = set.GetText(0) + "|" + set.GetText(1);
            ASSERT_TRUE(stored.contains(key)) << "a line without its header: " << key.toStdString();
            ASSERT_EQ(set.GetLong(2), stored[key].size() + 1) << "line numbers with a gap";
            stored[key] << QStringLiteral("%1:%2:%3")
                               .arg(set.GetText(3))
                               .arg(set.GetLong(4))
                               .arg(qRound64(set.GetDouble(5) * 100));
        }
        ASSERT_EQ(stored, expected) << "step " << step;
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From (Select TT,CER From P0 Where CER<>'' "
                                       "Group By TT,CER Having Abs(Sum(iif(F>0,MY,-MY)))>0.001)")),
                  0);
    }
}

}  // namespace
