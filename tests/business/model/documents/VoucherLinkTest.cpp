// A document's voucher link as the generator and the document lists read it: an empty, blank or
// NULL link is no voucher, any number is one, in either link column.

#include <gtest/gtest.h>

#include "business/documents/VoucherLink.h"
#include "tests/business/model/support/BusinessYearFile.h"

namespace {

using VoucherLink = BusinessYearFile;

TEST_F(VoucherLink, OnlyANumberIsAVoucher) {
    Data().Execute(QStringLiteral("CREATE TABLE Links(N LONG,CER CHAR(4),SCER CHAR(4))"));
    // Row n carries its CER from the list below and the SCER of the row before it.
    const char* const links[] = {"''", "'    '", "Null", "'0001'", "'12'"};
    for (int n = 0; n < 5; ++n)
        Data().Execute(QStringLiteral("Insert Into Links Values(%1,%2,%3)")
                           .arg(n)
                           .arg(QLatin1String(links[n]), QLatin1String(links[(n + 4) % 5])));
    const auto rows = [this](const QString& condition) {
        QStringList numbers;
        for (int n = 0; n < 5; ++n)
            if (DataCount(QStringLiteral("Select Count(*) From Links Where N=%1 And ").arg(n) +
                          condition) > 0)
                numbers << QString::number(n);
        return numbers.join(u',');
    };
    EXPECT_EQ(rows(WithVoucherSql()), QStringLiteral("3,4"));
    EXPECT_EQ(rows(WithoutVoucherSql()), QStringLiteral("0,1,2"));
    EXPECT_EQ(rows(WithVoucherSql(QStringLiteral("SCER"))), QStringLiteral("0,4"));
    EXPECT_EQ(rows(WithoutVoucherSql(QStringLiteral("SCER"))), QStringLiteral("1,2,3"));
    // The fragments serve after Not as well.
    EXPECT_EQ(rows(QStringLiteral("Not ") + WithoutVoucherSql()), QStringLiteral("3,4"));
}

}  // namespace
