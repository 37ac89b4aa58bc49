// A number column of the business data file read the one way the check of the documents and the
// builder of their vouchers read it: a number only when wholly one and finite, whether the other
// program declared the column DOUBLE (SQLite then keeps a well-formed text as a number, and an
// overflowing one as an infinity) or kept its numbers in a text column.

#include <gtest/gtest.h>

#include <cmath>

#include "business/documents/DataFileNumber.h"
#include "platform/db/PreparedStatement.h"
#include "tests/business/model/support/BusinessYearFile.h"

namespace {

using DataFileNumberRead = BusinessYearFile;

TEST_F(DataFileNumberRead, OnlyAWholeFiniteNumberIsANumber) {
    Data().Execute(QStringLiteral("Create Table Numbers(D DOUBLE,T CHAR(20))"));
    constexpr auto kNumber = DataFileNumber::kNumber;
    constexpr auto kEmpty = DataFileNumber::kEmpty;
    constexpr auto kNot = DataFileNumber::kNotNumber;
    const struct {
        const char* value;  // as an SQL literal
        DataFileNumber::State state;
        double number;
    } cases[] = {
        // Integers and reals as the engine holds them.
        {"12", kNumber, 12},
        {"-0.25", kNumber, -0.25},
        {"0", kNumber, 0},
        {"9e999", kNot, 0},
        {"-9e999", kNot, 0},
        // Texts wholly a number, one sign before it and blanks around it allowed.
        {"'  12.5 '", kNumber, 12.5},
        {"'+12'", kNumber, 12},
        {"'-500'", kNumber, -500},
        {"'1.5e3'", kNumber, 1500},
        {"'.5'", kNumber, 0.5},
        // Texts that are not: SQLite alone would read the first four as 0 and the next two as
        // infinities.
        {"'+-500'", kNot, 0},
        {"'++5'", kNot, 0},
        {"'- 5'", kNot, 0},
        {"'abc'", kNot, 0},
        {"'1e999'", kNot, 0},
        {"'-1e999'", kNot, 0},
        {"'nan'", kNot, 0},
        {"'inf'", kNot, 0},
        {"'-Infinity'", kNot, 0},
        {"'500元'", kNot, 0},
        {"'1,000'", kNot, 0},
        {"'0x10'", kNot, 0},
        // Full-width digits are a person's typing, not another program's number.
        {"'１２'", kNot, 0},
        // Blobs, even of a number's bytes.
        {"X'3132'", kNot, 0},
        {"X''", kNot, 0},
        // Nothing.
        {"NULL", kEmpty, 0},
        {"''", kEmpty, 0},
        {"'   '", kEmpty, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Data().Execute(QStringLiteral("Delete From Numbers"));
        Data().Execute(
            QStringLiteral("Insert Into Numbers Values(%1,%1)").arg(QString::fromUtf8(c.value)));
        platform::db::PreparedStatement row(Data(),
                                            QStringLiteral("Select %1,%2 From Numbers")
                                                .arg(DataFileNumberColumns(QStringLiteral("D")),
                                                     DataFileNumberColumns(QStringLiteral("T"))));
        ASSERT_TRUE(row.Step());
        for (const int column : {0, 2}) {
            SCOPED_TRACE(column == 0 ? "DOUBLE column" : "text column");
            const DataFileNumber read = ReadDataFileNumber(row, column);
            EXPECT_EQ(read.state, c.state);
            EXPECT_EQ(read.value, c.number);
        }
    }
}

}  // namespace
