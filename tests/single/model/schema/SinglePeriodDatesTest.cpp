// The single-entry ledger's side of a change of the business months' dates, without an
// application: an entry row between the old and the new date refuses the move, both ends included,
// and only a new start of month 1 re-dates the opening rows, whatever their blank number.

#include <gtest/gtest.h>

#include "tests/ledger/support/TableText.h"
#include "tests/single/model/support/SingleEntryRows.h"
#include "tests/single/model/support/SingleEntryYearFile.h"

namespace {

class SinglePeriodDates : public SingleEntryYearFile {
protected:
    void SetUp() override {
        SingleEntryYearFile::SetUp();
        AddSingleEntryAccount(*db, QStringLiteral("1001"));
        AddSingleEntryRow(*db, "1001", "20070101", "", 1, 5);
        AddSingleEntryRow(*db, "1001", "20070101", "    ", 1, 6);
        db->Execute(
            QStringLiteral("Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT) "
                           "Values('20070101',Null,0,'1001',1,7,0,'4','01')"));
        AddSingleEntryRow(*db, "1001", "20070120", "0", 1, 8);
    }
    QString Dates() { return TableText(*db, QStringLiteral("Select T,MY From PX Order By MY")); }
};

TEST_F(SinglePeriodDates, AnEntryBetweenTheDatesRefusesTheMove) {
    const QString refusal = QStringLiteral("在修改的范围内已有单式账账簿记录，修改失败!");
    const struct {
        const char* newDate;
        const char* oldDate;
        bool refused;
    } cases[] = {
        {"20070110", "20070101", false},  // over the opening rows only
        {"20070125", "20070110", true},  {"20070120", "20070121", true},
        {"20070105", "20070120", true},  {"20070121", "20070125", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.newDate) + " " + c.oldDate);
        EXPECT_EQ(SingleEntryPeriodDatesRefusal(*db, QString::fromLatin1(c.newDate),
                                                QString::fromLatin1(c.oldDate)),
                  c.refused ? refusal : QString());
    }
}

TEST_F(SinglePeriodDates, OnlyANewStartOfMonthOneRedatesTheOpeningRows) {
    const QString before = Dates();
    ChangeSingleEntryPeriodDates(*db, 2, QStringLiteral("20070205"));
    EXPECT_EQ(Dates(), before);
    ChangeSingleEntryPeriodDates(*db, 1, QStringLiteral("20070110"));
    EXPECT_EQ(Dates(), "20070110|5;20070110|6;20070110|7;20070120|8");
}

}  // namespace
