// Failures of assertions on Qt's texts print the texts themselves, Chinese included.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

TEST(QtPrinters, TextsAndListsOfTextsPrintAsText) {
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("现金 1001")), "\"现金 1001\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{"1001", "银行存款"}),
              "{\"1001\", \"银行存款\"}");
    EXPECT_EQ(::testing::PrintToString(QStringList()), "{}");
}

}  // namespace
