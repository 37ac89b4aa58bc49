/*
 * Stores print settings as one row per value and reads them back. A writer collects values with
 * the Add functions and then calls Write, which replaces the rows of one print id; a reader gets
 * plain pairs from Read and passes font keys to ApplyFontKey. Numbers equal to their default are
 * not stored, so a reader has to start from the same defaults.
 */
#include "ui/print/PrintSettingRows.h"

#include "core/data/QvDbset.h"
#include "core/text/IntegerText.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

namespace {

constexpr int kFaceNameMember = 13;
// From the italic flag on the members are bytes.
constexpr int kFirstByteMember = 5;

// The position in this table is part of the stored key, so reordering it would make existing rows
// set the wrong members.
constexpr int LogFont::*kFontNumbers[kFaceNameMember] = {
    &LogFont::lfHeight,        &LogFont::lfWidth,         &LogFont::lfEscapement,
    &LogFont::lfOrientation,   &LogFont::lfWeight,        &LogFont::lfItalic,
    &LogFont::lfUnderline,     &LogFont::lfStrikeOut,     &LogFont::lfCharSet,
    &LogFont::lfOutPrecision,  &LogFont::lfClipPrecision, &LogFont::lfQuality,
    &LogFont::lfPitchAndFamily};

// Part 1, member 4 gives 204, the weight of the second font; ApplyFontKey undoes this.
int FontKey(int part, int member) {
    return 100 * (part + 1) + member;
}

// Byte members are brought into 0 to 255, so -1 is stored as 255.
int StoredFontNumber(const LogFont& font, int member) {
    const int value = font.*kFontNumbers[member];
    return member >= kFirstByteMember ? int(static_cast<unsigned char>(value)) : value;
}

}  // namespace

QList<std::pair<int, QString>> PrintSettingRows::Read(platform::db::Database& database, int group,
                                                      int printId) {
    // The select expressions have no alias, so the columns are bound by the names Expr1000 and
    // Expr1001, in select order. The statement sets no row order, so callers must accept the keys
    // in any sequence.
    QV_Dbset rows(1, 0, 1, database);
    rows.m_longNames[0] = QStringLiteral("Expr1000");
    rows.m_textNames[0] = QStringLiteral("Expr1001");
    rows.Open(QStringLiteral("Select Val(CsNA),RTrim(CsVal) From SysCsTab Where Cs=%1 And CsN=%2")
                  .arg(group)
                  .arg(printId));
    QList<std::pair<int, QString>> values;
    for (; !rows.IsEOF(); rows.MoveNext())
        values.append({rows.m_longValues[0], rows.m_textValues[0]});
    return values;
}

bool PrintSettingRows::ApplyFontKey(LogFont* fonts, int count, int key, const QString& value) {
    // Key 213 gives part 1, member 13, the second font's face. Keys below 100 give a negative
    // part, and the check below stops them before either array is indexed.
    const int part = key / 100 - 1;
    const int member = key % 100;
    if (part < 0 || part >= count || member > kFaceNameMember) return false;
    if (member == kFaceNameMember) {
        fonts[part].lfFaceName = value;
    } else {
        fonts[part].*kFontNumbers[member] = TextToInt(value);
    }
    return true;
}

void PrintSettingRows::AddText(int key, const QString& text) {
    m_values.push_back({key, text, true});
}

void PrintSettingRows::AddNumber(int key, int value, int defaultValue) {
    if (value != defaultValue) m_values.push_back({key, QString::number(value), false});
}

// Both sides are compared in their stored form, so a byte member of -1 against a default of 255
// adds no row.
void PrintSettingRows::AddFont(int part, const LogFont& font, const LogFont& defaultFont) {
    for (int member = 0; member < kFaceNameMember; ++member)
        AddNumber(FontKey(part, member), StoredFontNumber(font, member),
                  StoredFontNumber(defaultFont, member));
    if (font.lfFaceName != defaultFont.lfFaceName)
        AddText(FontKey(part, kFaceNameMember), font.lfFaceName);
}

void PrintSettingRows::Write(platform::db::Database& database, int group, int printId) const {
    const QString insert = QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNA,CsVal) Values(%1,%2,'")
                               .arg(group)
                               .arg(printId);
    // The delete and the inserts share one transaction, so an exception before Commit does not
    // leave the print id with half its rows.
    platform::db::Transaction transaction(database);
    // Old rows must go first: a value now back at its default gets no new row, and a leftover one
    // would override that default on the next load.
    database.Execute(
        QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN=%2").arg(group).arg(printId));
    for (const Value& value : m_values) {
        // Text lands between single quotes in the statement and needs quoting; numbers come from
        // QString::number and hold just digits and perhaps a minus sign.
        const QString stored = value.isText ? platform::db::QuoteText(value.text) : value.text;
        database.Execute(insert + QString::number(value.key) + QStringLiteral("','") + stored +
                         QStringLiteral("')"));
    }
    transaction.Commit();
}
