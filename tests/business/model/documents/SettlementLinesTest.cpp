// The settlement lines of a goods document are deleted for the year the caller gives, without an
// application to ask.

#include <gtest/gtest.h>

#include "business/documents/Settlements.h"
#include "tests/business/model/support/BusinessYearFile.h"

namespace {

using SettlementLines = BusinessYearFile;

TEST_F(SettlementLines, OnlyTheGivenYearsLinesGo) {
    const QString lines = QStringLiteral("Select Count(*) From MoneySheet Where GNo='000123'");
    ASSERT_EQ(DataCount(lines), 4);
    DeleteSettlementLinesOfGoodsDocument(1, QStringLiteral("000123"), Data(), 2005);
    EXPECT_EQ(DataCount(lines), 4);
    DeleteSettlementLinesOfGoodsDocument(1, QStringLiteral("000123"), Data(), 2007);
    EXPECT_EQ(DataCount(lines), 3);
    EXPECT_EQ(DataCount(lines + " And PY='2007' And Yw='1' And F=1"), 0);
}

}  // namespace
