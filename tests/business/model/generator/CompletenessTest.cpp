// The completeness check of a relation category: overlapping relations, the items of the data
// set that no relation covers, and that the work of checking a large category-0 list grows with
// its items.

#include <gtest/gtest.h>

#include <vector>

#include "business/generator/Completeness.h"
#include "core/system/MessageSink.h"
#include "tests/business/model/support/BusinessYearFile.h"

namespace {

class Completeness : public BusinessYearFile {
protected:
    void SetUp() override {
        BusinessYearFile::SetUp();
        previousHandler = SetMessageHandler([this](const QString& text, const QString&, int, int) {
            shown << text;
            return platform::io::IDOK;
        });
        for (const char* code : {"1243", "1405", "1406", "2202"})
            Db().Execute(QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                                        "Values('%1','名','1','0','0','','0',0,0)")
                             .arg(QLatin1String(code)));
        generator = Generator();
    }
    void Relate(int rn, const QString& account, const QString& first, const QString& second = {}) {
        ASSERT_EQ(generator->InsertRelation(0, rn, {account, first, second, {}, {}, {}}), 1);
    }
    void TearDown() override {
        SetMessageHandler(previousHandler);
        BusinessYearFile::TearDown();
    }
    // 1 when complete; the rule shows nothing, the text is the window's to show.
    int Check(int rn) {
        shown.clear();
        found = generator->CheckCompleteness(0, rn, Data());
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
        return found.complete ? 1 : 0;
    }
    QString Shown() const { return found.text; }
    CVoucherGenerator::Completeness found;
    std::unique_ptr<CVoucherGenerator> generator;
    QStringList shown;  // the texts of core's messages
    MessageHandler previousHandler;
};

TEST_F(Completeness, AGroupAndAnItemBelowItOverlapTheItemNamedFirst) {
    Relate(1, "1243", "1");  // sorts first by account
    Relate(1, "1405", "1-2");
    EXPECT_EQ(Check(1), 0);
    EXPECT_EQ(Shown(), QStringLiteral("关联“ 1-2”和“ 1”存在包含关系！"));
}

TEST_F(Completeness, EmptyCodesCoverEveryItem) {
    Relate(0, "1243", "", "");
    EXPECT_EQ(Check(0), 1);
    EXPECT_EQ(Shown(), QStringLiteral("此项数据关联已定义完备！"));
}

TEST_F(Completeness, OnlyLowestLevelItemsThatNoRelationCoversAreListed) {
    Relate(0, "1243", "01", "1");
    EXPECT_EQ(Check(0), 0);
    // Goods group 1 is not a leaf; warehouse 01 covers its items, warehouse 02 nothing.
    EXPECT_EQ(Shown(), QStringLiteral("数据源文件“%1”中的下列数据项：\n\n\t 01 2\n\t 02 1-1\n\t"
                                      " 02 1-2\n\t 02 2\n\t\n\t没有包含在关联表内！")
                           .arg(Data().Name()));
}

TEST_F(Completeness, TwelveUncoveredSuppliersShowTenAndTheEllipsis) {
    Data().Execute(QStringLiteral("Delete From Frd Where Yw='0'"));
    for (int i = 1; i <= 12; ++i)
        Data().Execute(QStringLiteral("Insert Into Frd(YW,KNO,NA,CLAS) Values('0','%1','供应商',1)")
                           .arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(Check(6), 0);
    QString expected = QStringLiteral("数据源文件“%1”中的下列数据项：\n\n\t").arg(Data().Name());
    for (int i = 1; i <= 10; ++i) expected += QStringLiteral(" %1\n\t").arg(i, 2, 10, QChar('0'));
    expected += QStringLiteral("…………\n\t\n\t没有包含在关联表内！");
    EXPECT_EQ(Shown(), expected);
}

TEST_F(Completeness, NoUnitsOfTheKindIsComplete) {
    Data().Execute(QStringLiteral("Delete From Frd Where Yw='3'"));
    Relate(3, "1406", "9");
    EXPECT_EQ(Check(3), 1);
    EXPECT_EQ(Shown(), QStringLiteral("此项数据关联已定义完备！"));
}

TEST(CompletenessLists, RepeatedAndParentItemsAreNotLeaves) {
    const CodeItems items{{"1"}, {"1-1"}, {"2"}, {"2"}, {"3"}, {"10"}};
    EXPECT_EQ(FindUncoveredItems(items, {}), (CodeItems{{"1-1"}, {"3"}, {"10"}}));
    EXPECT_EQ(FindUncoveredItems(items, {{"1"}}), (CodeItems{{"3"}, {"10"}}));
    EXPECT_EQ(FindOverlappingRelations({{"01", "1"}, {"02", "1-1"}}), std::nullopt);
    EXPECT_EQ(FindOverlappingRelations({{"01", "1"}, {"02", ""}, {"01", "1-1"}}),
              std::make_pair(0, 2));
    // The wider relation after the narrower one overlaps it as well.
    EXPECT_EQ(FindOverlappingRelations({{"01", "1-1"}, {"02", "2"}, {"01", "1"}}),
              std::make_pair(0, 2));
}

// Warehouses by goods items, groups of 100 (a group and the 99 items below it), against a
// relation for warehouse 1 and one for goods group 2 in every warehouse: what the check finds
// and the comparisons it made.
struct CheckedList {
    CodeItems uncovered;
    qint64 comparisons = 0;
};

CheckedList CheckWarehousesByGoods(int warehouses, int groups) {
    QStringList goods;
    for (int group = 1; group <= groups; ++group) {
        goods << QString::number(group);
        for (int i = 1; i < 100; ++i) goods << QStringLiteral("%1-%2").arg(group).arg(i);
    }
    CodeItems items;
    for (int w = 1; w <= warehouses; ++w)
        for (const QString& item : goods) items.append({QString::number(w), item});
    CheckedList checked;
    checked.uncovered = FindUncoveredItems(items, {{"1", ""}, {"", "2"}}, &checked.comparisons);
    return checked;
}

// A list of one item per warehouse and goods item is large (50 warehouses by 5,000 items make
// 250,000): the check's work grows with the items, not with their pairs. Sixteen times the
// items (four times the warehouses, four times the goods) take about sixteen times the
// comparisons (the sorts a little more), and less than twice that passes; comparing pairs within
// each warehouse would take 64 times as many, comparing every pair 256 times.
TEST(CompletenessLists, TheWorkGrowsWithTheItemsNotWithTheirPairs) {
    const struct {
        int warehouses;
        int groups;
    } sizes[] = {{5, 5}, {20, 20}};
    std::vector<CheckedList> checked;
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.warehouses);
        checked.push_back(CheckWarehousesByGoods(size.warehouses, size.groups));
        // Leaves: 99 a group; covered: warehouse 1's, and group 2's in the other warehouses.
        const int leaves = size.warehouses * size.groups * 99;
        EXPECT_EQ(checked.back().uncovered.size(),
                  leaves - size.groups * 99 - (size.warehouses - 1) * 99);
        EXPECT_EQ(checked.back().uncovered.first(), (QStringList{"2", "1-1"}));
    }
    EXPECT_LT(checked[1].comparisons, 32 * checked[0].comparisons)
        << checked[0].comparisons << " comparisons for 2,500 items, " << checked[1].comparisons
        << " for 40,000";
}

}  // namespace
