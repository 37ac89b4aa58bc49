// Which card a line's memo names: the rule the depreciation run writes by and each card's
// accumulated depreciation reads by.

#include <gtest/gtest.h>

#include "assets/depreciation/CardMemo.h"
#include "platform/io/Gbk.h"

namespace {

QString Named(const QString& memo) {
    const QByteArray utf8 = memo.toUtf8();
    QByteArray scratch;
    return QString::fromUtf8(CardNamedInMemo(QByteArrayView(utf8), scratch).toByteArray());
}

TEST(CardMemoTest, AMemoNamesTheCardInBracketsAtItsEnd) {
    const struct {
        const char* memo;
        const char* card;
    } cases[] = {
        {"计提03月折旧(1601-1)", "1601-1"},
        {"出售转销（1601-2）", "1601-2"},        // typed with a Chinese input method
        {"出售转销(1601-2） ", "1601-2"},        // trailing blanks do not count
        {"出售转销（１６０１－２）", "1601-2"},  // full-width, as an input method types it
        {"出售转销（1601－１２）", "1601-12"},
        {"出售转销（１６０１－）", ""},
        {"调整(2)(1601-12)", "1601-12"},
        {"计提03月折旧", ""},
        {"1601-1", ""},
        {"补提折旧(少提)", ""},
        {"(1601-)", ""},
        {"(-1601)", ""},
        {"(1601--1)", ""},
        {"()", ""},
        {"(1601-1))", ""},
        {"(1601-1) 转销", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Named(QString::fromUtf8(c.memo)), QString::fromUtf8(c.card)) << c.memo;
}

// The run's memo names the card it charges, and a code of 25 characters still fits the memo's
// 40 bytes.
TEST(CardMemoTest, TheRunsMemoNamesItsCardWithinTheMemosWidth) {
    const QString longest = QStringLiteral("1601-2-3-4-5-6-7-8-9-1011");
    ASSERT_EQ(longest.size(), 25);
    const QString memo = CardDepreciationMemo(QStringLiteral("12"), longest);
    EXPECT_EQ(memo, QStringLiteral("计提12月折旧(1601-2-3-4-5-6-7-8-9-1011)"));
    EXPECT_LE(platform::io::GbkLength(memo), 40);
    EXPECT_EQ(Named(memo), longest);
    EXPECT_TRUE(memo.startsWith(DepreciationMemo(QStringLiteral("12"))));
}

}  // namespace
