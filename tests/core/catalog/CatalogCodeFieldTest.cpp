// The code field of a catalogue edit dialog: the parent's code stands before it, and the field
// may only grow as far as a whole code of 14 characters allows.

#include <gtest/gtest.h>

#include "core/catalog/CatalogCodeField.h"

namespace {

struct NewCase {
    const char* parent;
    const char* next;
    const char* prefix;
    const char* text;
    int maxLength;
};

TEST(CatalogCodeFieldTest, ANewRowOffersTheLastSegmentOfTheNextChildCode) {
    const NewCase cases[] = {
        {"", "3", "", "3", 14},
        {"01", "01-12", "01-", "12", 11},
        {"01-02", "01-02-7", "01-02-", "7", 8},
        // A segment longer than the room left keeps its last characters.
        {"0123456789", "0123456789-12345", "0123456789-", "345", 3},
    };
    for (const NewCase& c : cases) {
        const CatalogCodeField field = NewCatalogCodeField(c.parent, c.next);
        EXPECT_EQ(field.prefix, QString(c.prefix)) << c.next;
        EXPECT_EQ(field.text, QString(c.text)) << c.next;
        EXPECT_EQ(field.maxLength, c.maxLength) << c.next;
    }
}

TEST(CatalogCodeFieldTest, AStoredTopRowLeavesRoomForItsDeepestDescendant) {
    const CatalogCodeField top = StoredCatalogCodeField("", "01", 8);
    EXPECT_EQ(top.prefix, QString());
    EXPECT_EQ(top.text, QStringLiteral("01"));
    EXPECT_EQ(top.maxLength, 8);  // "01" may grow by the 6 characters "01-..-.." leaves free

    const CatalogCodeField child = StoredCatalogCodeField("01", "01-05", 5);
    EXPECT_EQ(child.prefix, QStringLiteral("01-"));
    EXPECT_EQ(child.text, QStringLiteral("05"));
}

}  // namespace
