// The code field of a catalogue edit dialog: the parent's code stands before it, and the field
// may only grow as far as a whole code of 14 characters allows.

#include <gtest/gtest.h>

#include "core/catalog/CatalogCodeField.h"

namespace {

void ExpectNewField(const QString& parent, const QString& next, const QString& prefix,
                    const QString& text, int maxLength) {
    const CatalogCodeField field = NewCatalogCodeField(parent, next);
    EXPECT_EQ(field.prefix, prefix) << next.toStdString();
    EXPECT_EQ(field.text, text) << next.toStdString();
    EXPECT_EQ(field.maxLength, maxLength) << next.toStdString();
}

TEST(CatalogCodeFieldTest, ANewRowOffersTheLastSegmentOfTheNextChildCode) {
    ExpectNewField("", "3", "", "3", 14);
    ExpectNewField("01", "01-12", "01-", "12", 11);
    ExpectNewField("01-02", "01-02-7", "01-02-", "7", 8);
    // A segment longer than the room left keeps its last characters.
    ExpectNewField("0123456789", "0123456789-12345", "0123456789-", "345", 3);
}

TEST(CatalogCodeFieldTest, AStoredTopRowLeavesRoomForItsDeepestDescendant) {
    const CatalogCodeField top = StoredCatalogCodeField("", "01", 8);
    EXPECT_EQ(top.prefix, QString());
    EXPECT_EQ(top.text, QStringLiteral("01"));
    EXPECT_EQ(top.maxLength, 8);  // "01" may grow by the 6 characters "01-..-.." leaves free

    const CatalogCodeField child = StoredCatalogCodeField("01", "01-05", 5);
    EXPECT_EQ(child.prefix, QStringLiteral("01-"));
    EXPECT_EQ(child.text, QStringLiteral("05"));
    // A nested row may reach, with its parent's prefix, a whole code of 14 characters, no more.
    EXPECT_EQ(child.prefix.size() + child.maxLength, 14);

    const CatalogCodeField deep =
        StoredCatalogCodeField("1-2", "1-2-3", 9);  // "1-2-3-4-5" below it
    EXPECT_EQ(deep.maxLength, 1 + 14 - 9);
}

// A catalogue of longer codes (the chart's 25 characters) leaves the field that much more room.
TEST(CatalogCodeFieldTest, TheCatalogsCodeLengthBoundsTheField) {
    const struct {
        CatalogCodeField field;
        int maxLength;
    } cases[] = {
        {NewCatalogCodeField("", "7", 25), 25},
        {NewCatalogCodeField("1001", "1001-3", 25), 20},
        {StoredCatalogCodeField("", "1001", 4, 25), 25},
        {StoredCatalogCodeField("1001", "1001-1", 10, 25), 1 + 25 - 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.prefix.toStdString() + c.field.text.toStdString());
        EXPECT_EQ(c.field.maxLength, c.maxLength);
        EXPECT_LE(c.field.prefix.size() + c.field.maxLength, 25);
    }
}

}  // namespace
