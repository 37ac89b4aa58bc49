// Texts numbered densely in the order first seen, byte for byte; a text given in two pieces is
// the same text as given whole.

#include <gtest/gtest.h>

#include "ledger/fetch/TextIds.h"

namespace {

TEST(TextIds, NumbersTextsInTheOrderFirstSeenWholeOrInTwoPieces) {
    TextIds ids;
    EXPECT_EQ(ids.Id(QByteArrayView("\0"
                                    "1001",
                                    5)),
              0);
    EXPECT_EQ(ids.Id('\0', "1001"), 0);
    EXPECT_EQ(ids.Id('\1', ""), 1);
    EXPECT_EQ(ids.Id(QByteArrayView("\1", 1)), 1);
    EXPECT_EQ(ids.Id('\0', ""), 2);
    EXPECT_EQ(ids.Id('\0', "1001 "), 3);  // no blanks are trimmed
    EXPECT_EQ(ids.Id(QByteArrayView()), 4);
    // Enough texts for the table to grow several times: each keeps its number.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(ids.Id('x', QByteArray::number(i)), 5 + i);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(ids.Id("x" + QByteArray::number(i)), 5 + i);
    EXPECT_EQ(ids.Count(), 1005);
    EXPECT_EQ(ids.Text(3), QByteArray("\0"
                                      "1001 ",
                                      6));
}

}  // namespace
