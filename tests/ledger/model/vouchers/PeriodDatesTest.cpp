// The business months' dates without an application: a voucher between the old and the new date
// refuses the move, both ends included, and only a new start of month 1 re-dates the opening
// rows.

#include <gtest/gtest.h>

#include "ledger/vouchers/PeriodDates.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

using PeriodDates = LedgerYearFile;

const QString kRefusal = QStringLiteral("在修改的范围内已有会计记录，修改失败!");

TEST_F(PeriodDates, AVoucherBetweenTheDatesRefusesTheMove) {
    Db().Execute(
        QStringLiteral("Insert Into CERDIR(T,CER,OPP,TT,MK) "
                       "Values('20070428','0001','102','04','0')"));
    struct Case {
        int month;
        const char* newDate;
        const char* oldDate;
        bool refused;
    };
    const Case cases[] = {
        {5, "20070425", "20070501", true},    // back over the voucher
        {5, "20070428", "20070501", true},    // the new date is the voucher's
        {5, "20070429", "20070501", false},   // short of it
        {4, "20070401", "20070428", true},    // the old date is the voucher's
        {4, "20070410", "20070401", false},   // forward, the voucher beyond both
        {13, "20071231", "20070401", false},  // the year's end moving later never asks
        {13, "20070401", "20071231", true},   // moving it earlier over the voucher
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 %3").arg(c.month).arg(c.newDate, c.oldDate).toStdString());
        EXPECT_EQ(LedgerPeriodDatesRefusal(c.month, QString::fromLatin1(c.newDate),
                                           QString::fromLatin1(c.oldDate), Db()),
                  c.refused ? kRefusal : QString());
    }
}

TEST_F(PeriodDates, OnlyANewStartOfMonthOneRedatesTheOpeningRows) {
    for (const char* table : {"P0", "PM"})
        for (const char* row :
             {"('20070101','',0,'1001','01','4')", "('20070305','0001',1,'1001','03','0')"})
            Db().Execute(QStringLiteral("Insert Into %1(T,CER,RN,KNO,TT,MK) Values%2")
                             .arg(QLatin1String(table), QLatin1String(row)));
    // The dates of the opening row and of the voucher line, in each table.
    const auto dates = [this] {
        QStringList found;
        for (const char* table : {"P0", "PM"})
            for (int rn : {0, 1})
                found << Text(QStringLiteral("Select RTrim(T) From %1 Where RN=%2")
                                  .arg(QLatin1String(table))
                                  .arg(rn));
        return found.join(u',');
    };
    ChangeLedgerPeriodDates(2, QStringLiteral("20070205"), Db());
    ChangeLedgerPeriodDates(13, QStringLiteral("20071225"), Db());
    EXPECT_EQ(dates(), QStringLiteral("20070101,20070305,20070101,20070305"));
    ChangeLedgerPeriodDates(1, QStringLiteral("20061226"), Db());
    EXPECT_EQ(dates(), QStringLiteral("20061226,20070305,20061226,20070305"));
}

}  // namespace
