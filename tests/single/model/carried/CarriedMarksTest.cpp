// The marks a page of ticks gives the items it read, written while another program has changed
// the items since: run the year end again (the items replaced and numbered afresh) or saved its
// own ticks. Each mark goes to the item the page read wherever it now stands, another program's
// mark is never written over, and an item no longer carried refuses the whole.

#include <gtest/gtest.h>

#include <vector>

#include "single/carried/CarriedItems.h"
#include "tests/ledger/support/TableText.h"
#include "tests/single/model/support/SingleEntryYearFile.h"

namespace {

class CarriedMarksTest : public SingleEntryYearFile {
protected:
    void Carry(const char* values) {
        Db().Execute(QStringLiteral("Delete From PXWD"));
        Db().Execute(QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) Values") +
                     QString::fromUtf8(values));
    }
    QString Items() {
        return TableText(Db(), QStringLiteral("Select RN,MRY,CER From PXWD Order By RN"));
    }
};

// What the page read: a cheque, the bank's receipt, the bank's interest ticked off, a second
// cheque of the same day, memo and amount as the first.
const char kRead[] =
    "('1002',1,'20261220','退回押金',1,300,0,'0','0'),"
    "('1002',2,'20261228','开出支票',-1,100,0,'0','0'),"
    "('1002',3,'20261229','银行利息',1,15,0,'2','1'),"
    "('1002',4,'20261230','银行收款',1,2000,0,'1','1'),"
    "('1002',5,'20261228','开出支票',-1,100,0,'0','0')";

TEST_F(CarriedMarksTest, MarksGoToTheItemsReadWhereverTheyStandAndNeverOverAnotherProgramsMark) {
    const struct {
        const char* name;
        const char* meanwhile;  // another program's change of the items after the page read them
        std::vector<std::pair<int, const char*>> marks;  // the page's: its item (from 0), a mark
        const char* refusal;                             // the start of the refusal, or ""
        const char* items;                               // the items after the page's save
    } cases[] = {
        {"nothing changed meanwhile",
         "",
         {{1, "2"}, {2, "1"}},
         "",
         "1|退回押金|0;2|开出支票|2;3|银行利息|1;4|银行收款|1;5|开出支票|0"},
        {"the year end ran again, the first item ticked off in the old year",
         "Delete From PXWD Where RN=1;Update PXWD Set RN=RN-1",
         {{1, "2"}, {2, "1"}, {3, "2"}},
         "",
         "1|开出支票|2;2|银行利息|1;3|银行收款|2;4|开出支票|0"},
        {"another program ticked the same item off and opened the interest again",
         "Update PXWD Set CER='2' Where RN=4;Update PXWD Set CER='1' Where RN=3",
         {{3, "2"}, {2, "1"}},
         "",
         "1|退回押金|0;2|开出支票|0;3|银行利息|1;4|银行收款|2;5|开出支票|0"},
        {"another program ticked off the receipt the page leaves alone",
         "Update PXWD Set CER='2' Where RN=4",
         {{1, "2"}},
         "",
         "1|退回押金|0;2|开出支票|2;3|银行利息|2;4|银行收款|2;5|开出支票|0"},
        // Of two alike cheques, the page ticked the first off and another program, after a run
        // that put an item of the new year's first day before them, the second: both stay ticked.
        {"the year end ran again and another program ticked an alike item off",
         "Update PXWD Set RN=RN+1;"
         "Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) "
         "Values('1002',1,'20261201','退回保证金',1,1,0,'0','0');"
         "Update PXWD Set CER='2' Where RN=6",
         {{1, "2"}},
         "",
         "1|退回保证金|0;2|退回押金|0;3|开出支票|2;4|银行利息|2;5|银行收款|1;6|开出支票|2"},
        // The page's items now stand elsewhere and hold the marks the page gives them.
        {"the year end ran again and another program marked the items as the page does",
         "Delete From PXWD Where RN=1;Update PXWD Set RN=RN-1;"
         "Update PXWD Set CER='2' Where RN=3;Update PXWD Set CER='1' Where RN=2",
         {{3, "2"}, {2, "1"}},
         "",
         "1|开出支票|0;2|银行利息|1;3|银行收款|2;4|开出支票|0"},
        {"an item ticked that the year end no longer carries",
         "Delete From PXWD Where RN=1",
         {{1, "2"}, {0, "2"}},
         "未达账项“2026.12.20 退回押金”已不再结转，不能存盘！",
         "2|开出支票|0;3|银行利息|2;4|银行收款|1;5|开出支票|0"},
        {"another program made a mark the page cannot mean",
         "Update PXWD Set CER='9' Where RN=2",
         {{4, "2"}, {1, "2"}},
         "未达账项“2026.12.28 开出支票”的对账标记已被其他程序修改，不能存盘！",
         "1|退回押金|0;2|开出支票|9;3|银行利息|2;4|银行收款|1;5|开出支票|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Carry(kRead);
        const std::vector<CarriedItem> read = LoadCarriedItems(Db(), QStringLiteral("1002"));
        ASSERT_EQ(read.size(), 5u);
        for (const QString& sql : QString::fromUtf8(c.meanwhile).split(u';', Qt::SkipEmptyParts))
            Db().Execute(sql);
        std::vector<CarriedMark> marks;
        for (const auto& [item, mark] : c.marks)
            marks.push_back({read[size_t(item)], QString::fromUtf8(mark)});
        const QString refusal = WriteCarriedMarks(Db(), QStringLiteral("1002"), marks);
        EXPECT_EQ(refusal.section(u'\n', 0, 0), QString::fromUtf8(c.refusal));
        EXPECT_EQ(Items(), QString::fromUtf8(c.items));
        // Written: each mark names the number its item now stands at, as the file holds it.
        if (refusal.isEmpty()) {
            EXPECT_TRUE(HoldsCarriedMarks(Db(), QStringLiteral("1002"), marks));
        }
    }
}

}  // namespace
