// Reading goods documents, settlements and cost sheets of the business data file, and deleting the
// settlement lines of a goods document.

#include <gtest/gtest.h>

#include "business/documents/CostSheets.h"
#include "business/documents/GoodsDocuments.h"
#include "business/documents/Settlements.h"
#include "shell/app/CurrentSession.h"
#include "tests/business/support/BusinessDataFile.h"

namespace {

using BusinessDocuments = BusinessFixture;

// Checks the ways to read a header: a select with an extra condition, a load by type and number,
// and the note names of a type. The results are row counts, so 0 means not found, and the number
// of notes in a record depends on its document type.
TEST_F(BusinessDocuments, GoodsDocumentHeadersWithTheirNotes) {
    CGoodsDocHeaderArray purchases;
    // The condition begins with " And" because it extends a query that already has one. It asks
    // for empty and Null alike, as a document without a voucher may hold either.
    EXPECT_EQ(
        SelectGoodsDocHeaders(0, QStringLiteral(" And (CER='' Or CER Is Null)"), purchases, Data()),
        2);
    ASSERT_EQ(purchases.size(), 2);
    EXPECT_EQ(purchases[0].GNo, QStringLiteral("000001"));
    EXPECT_EQ(purchases[0].notes, (QStringList{"HT-01", "YD-01"}));
    EXPECT_EQ(purchases[1].GNo, QStringLiteral("000002"));
    // A null QString equals an empty one, so this holds for either form of the missing voucher
    // number.
    EXPECT_EQ(purchases[1].Cer, QString());

    // A negative note count (sales) and a missing one (stock gain and loss) read no notes.
    for (int type : {1, 5}) {
        // A fresh record for each type, so empty notes cannot be left over from another load.
        GoodsDocHeaderRecord header;
        EXPECT_EQ(GoodsDocNoteCount(type, Data()), 0);
        EXPECT_EQ(LoadGoodsDocHeader(type, type == 1 ? "000012" : "000021", header, Data()), 1);
        EXPECT_TRUE(header.notes.isEmpty());
    }
    GoodsDocHeaderRecord sale;
    ASSERT_EQ(LoadGoodsDocHeader(1, QStringLiteral("000012"), sale, Data()), 1);
    // Joining the fields checks them in one comparison; nothing after the bar means STT is empty.
    EXPECT_EQ(sale.TT + "/" + sale.Cer + "|" + sale.STT, QStringLiteral("02/0003|"));
    // A miss returns 0 and leaves the record as the previous load filled it, so a caller has to
    // test the result before using the fields.
    EXPECT_EQ(LoadGoodsDocHeader(1, QStringLiteral("000099"), sale, Data()), 0);
    EXPECT_EQ(sale.GNo, QStringLiteral("000012"));  // unchanged

    sale.Clear();
    EXPECT_TRUE(sale.GNo.isEmpty());
    QStringList names;
    EXPECT_EQ(GetGoodsDocNoteNames(QStringLiteral("0"), names, Data()), 2);
    EXPECT_EQ(names, (QStringList{"合同号", "运单号"}));
    // names still holds the two entries of the call before, yet the result is 2 and not 4.
    EXPECT_EQ(GetGoodsDocNoteNames(QStringLiteral("x"), names, Data()), 2);  // counts as type 0
}

TEST_F(BusinessDocuments, GoodsDocumentLinesInLineOrderWithoutOpeningRows) {
    CGoodsDocLineArray lines;
    EXPECT_EQ(SelectGoodsDocLines(0, QStringLiteral("000001"), lines, Data()), 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].KNo, QStringLiteral("1-1"));
    EXPECT_EQ(lines[0].CNo, QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(lines[0].My, 500);
    EXPECT_DOUBLE_EQ(lines[0].Tax, 85);
    EXPECT_EQ(lines[0].F, 1);
    EXPECT_EQ(lines[1].KNo, QStringLiteral("1-2"));
    lines.clear();
    EXPECT_EQ(SelectGoodsDocLines(0, QString(), lines, Data()), 1);  // named only by ''
    // A number without lines gives 0 and is no error.
    EXPECT_EQ(SelectGoodsDocLines(0, QStringLiteral("000009"), lines, Data()), 0);
}

TEST_F(BusinessDocuments, SettlementLinesComeInGoodsDocumentOrder) {
    SettlementHeaderRecord header;
    EXPECT_EQ(LoadSettlementHeader(header, 1, QStringLiteral("000202"), Data()), 1);
    EXPECT_EQ(header.TT + "/" + header.Cer + "|" + header.Op3, QStringLiteral("03/0009|104"));
    // The number that type 1 has just found is unknown under type 0: a settlement is identified by
    // type and number together.
    EXPECT_EQ(LoadSettlementHeader(header, 0, QStringLiteral("000202"), Data()), 0);

    CSettlementLineArray lines;
    EXPECT_EQ(LoadSettlementLines(1, QStringLiteral("000201"), lines, Data()), 3);
    QStringList documents;
    // Collects the document numbers to compare their order as well as their presence.
    for (const SettlementLineRecord& line : lines) documents << line.GNo;
    EXPECT_EQ(documents, (QStringList{"000011", "000012", "000013"}));
    EXPECT_EQ(lines[0].FNo, QStringLiteral("1"));
    EXPECT_EQ(lines[0].PY, QStringLiteral("2007"));
    EXPECT_DOUBLE_EQ(lines[0].My, 150);

    // Without voucher: an empty link and a link never written alike.
    SettlementHeaderArray open;
    EXPECT_EQ(
        LoadSettlementHeaders(1, QStringLiteral(" And (CER='' Or CER Is Null)"), open, Data()), 1);
    EXPECT_EQ(open.value(0).JNo, QStringLiteral("000201"));
    EXPECT_EQ(LoadSettlementHeaders(0, QStringLiteral(" And CER=''"), open, Data()), 1);
}

TEST_F(BusinessDocuments, DeletingTheSettlementLinesOfAGoodsDocument) {
    // Counts the document's lines of any type, year and direction, so a fall by exactly one, from
    // 4 to 3 and then to 2, shows that the other lines were spared.
    const QString lines = QStringLiteral("Select Count(*) From MoneySheet Where GNo='000123'");
    ASSERT_EQ(DataCount(lines), 4);
    // A sales document: lines of type 1, direction +1 and this year only.
    DeleteSettlementLinesOfGoodsDocument(1, QStringLiteral("000123"), Data(), SessionOf(Db()).year);
    EXPECT_EQ(DataCount(lines), 3);
    EXPECT_EQ(DataCount(lines + " And Yw='1' And PY='2007' And F=1"), 0);
    // The settlement's header is still there: the deletion concerns lines.
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From MoneySheetDir Where JNo='000202'")),
              1);
    // Type 7 counts as type 1; the year given wins over the session's.
    DeleteSettlementLinesOfGoodsDocument(7, QStringLiteral("000123"), Data(), 2006);
    EXPECT_EQ(DataCount(lines), 2);
}

TEST_F(BusinessDocuments, CostSheetSlots) {
    EXPECT_EQ(LastCostSheetMonth(Data()), 2);
    // The slots are seven characters wide, kind k starting at 7 * (k - 1): kind 3 at 14 and kind 4
    // at 21. Setting a later slot pads the gap with blanks, and setting an empty one blanks its
    // seven places so that the slots behind it do not move.
    const struct {
        const char* text;
        int kind;
        const char* slot;
        const char* after;
    } cases[] = {{"", 1, "01_0002", "01_0002"},
                 {"01_0002", 3, "01_0003", "01_0002       01_0003"},
                 {"01_0002       01_0003", 1, "", "              01_0003"},
                 {"01_0002", 4, "02_0001", "01_0002              02_0001"}};
    for (const auto& c : cases) {
        EXPECT_EQ(WithCostSheetSlot(QString::fromUtf8(c.text), c.kind, QString::fromUtf8(c.slot)),
                  QString::fromUtf8(c.after))
            << c.text;
        // Reading the slot back gives the text put in; the blanked slot of the third case reads as
        // empty.
        EXPECT_EQ(CostSheetSlot(QString::fromUtf8(c.after), c.kind), QString::fromUtf8(c.slot));
    }
    // Slot 2 would start at character 7, just past the end of this text, and reads as empty.
    EXPECT_TRUE(CostSheetSlot(QStringLiteral("01_0002"), 2).isEmpty());
    Data().Execute(QStringLiteral("Delete From SysCsTab Where Cs=6"));
    // With the Cs=6 row gone, the month is 0 instead of 2.
    EXPECT_EQ(LastCostSheetMonth(Data()), 0);
}

}  // namespace
