/*
 * Keeps the text fields of a printed form as parameter rows and cuts their text into lines.
 * Reading goes through FromParamRow and writing through ToParamRow, so these two must agree on the
 * order of the numbers in CsVal. SplitLines works on the item alone and needs no database.
 */
#include "ui/print/PrintFieldItem.h"

#include "core/data/ParamRow.h"
#include "core/files/FileTools.h"
#include "core/text/ScanInt.h"
#include "platform/db/Database.h"
#include "platform/io/Gbk.h"

namespace {

constexpr int kStoredNumbers = 6;

}  // namespace

void PrintFieldItem::Reset() {
    LogFont font;
    CFileTools::GetDefaultLogFont(font);
    name.clear();
    valueText.clear();
    number = 0;
    x = 0;
    y = 0;
    printWidth = 0;
    fontHeight = font.lfHeight;
    weight = font.lfWeight;
    italic = font.lfItalic;
    underline = font.lfUnderline;
    faceName = font.lfFaceName;
}

// The row is unpacked whatever the result, so an item reused for a missing field does not keep its
// former content.
int PrintFieldItem::Read(int formNo, int fieldNo, platform::db::Database* database) {
    CParamRow row;
    const int found = row.ReadParam(formNo, fieldNo, row, database);
    FromParamRow(row);
    return found;
}

int PrintFieldItem::ReadAll(int formNo, QList<PrintFieldItem>& target,
                            platform::db::Database* database) {
    CParamRowArray rows;
    CParamRow().ReadParams(formNo, rows, database);
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (rows[i].CsN <= 0) continue;  // row 0 is the form's paper size
        PrintFieldItem item;
        item.FromParamRow(rows[i]);
        target.append(item);
    }
    // Counts items that were in the target before the call too, since the rows are appended.
    return int(target.size());
}

void PrintFieldItem::Write(int formNo, platform::db::Database* database) const {
    CParamRow row;
    ToParamRow(row);
    row.Cs = formNo;
    CParamRow().InsertParam(row, database, platform::db::Database::FailOnError);
}

// Starts from the defaults and overwrites what the text holds. "100 250 40 400 0 201 Arial" gives
// x 100, y 250, height 40, weight 400, no italic, underline 1, print width 20 and the face Arial.
void PrintFieldItem::FromParamRow(const CParamRow& row) {
    Reset();
    number = row.CsN;
    name = row.CsNa;

    int* const targets[kStoredNumbers - 1] = {&x, &y, &fontHeight, &weight, &italic};
    int packed = underline;
    bool allTaken = true;
    QString rest = row.CsVal;
    for (int i = 0; i < kStoredNumbers; ++i) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        // A number counts only when a blank follows it. Text that ends early keeps the defaults
        // for what is left, including the face.
        if (blank < 0) {
            allTaken = false;
            break;
        }
        const QByteArray token = rest.left(blank).toUtf8();
        std::size_t pos = 0;
        int value = 0;
        // A token that is no number leaves its target at the default, and the loop still moves on
        // to the next one.
        if (ScanInt(std::string_view(token.constData(), size_t(token.size())), pos, 0, value))
            *(i < kStoredNumbers - 1 ? targets[i] : &packed) = value;
        rest = rest.mid(blank);
        while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
    }
    // The remainder is taken whole, so a face name may contain blanks.
    if (allTaken && !rest.isEmpty()) faceName = rest;
    underline = packed % 10;
    printWidth = packed / 10;
}

// Leaves row.Cs alone; Write sets the form number afterwards.
void PrintFieldItem::ToParamRow(CParamRow& row) const {
    row.CsN = number;
    row.CsNa = name;
    // The face is filled in last, so a percent sign in its name cannot be taken for a placeholder.
    row.CsVal = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(x)
                    .arg(y)
                    .arg(fontHeight)
                    .arg(weight)
                    .arg(italic)
                    .arg(underline + 10 * printWidth)
                    .arg(faceName);
}

int PrintFieldItem::SplitLines(CTextArray& lines) const {
    lines.RemoveAll();
    QString rest = number >= kFirstUserField ? name : valueText;
    int width = printWidth;
    if (width <= 0) width = platform::io::GbkLength(rest);
    // A double-byte character needs two bytes, so a line is never narrower than that.
    if (width <= 1) width = 2;
    // With width 3, "中文" takes 4 bytes and is cut into "中" and "文", as half a character is not
    // printed.
    while (platform::io::GbkLength(rest) > width) {
        // A double-byte character across the limit goes to the next line.
        QString line = platform::io::GbkLeft(rest, width);
        // A character wider than the line (one outside GBK) still makes progress.
        if (line.isEmpty()) line = rest.left(rest.front().isHighSurrogate() ? 2 : 1);
        lines.Add(line);
        rest.remove(0, line.size());
    }
    lines.Add(rest);
    return lines.GetSize();
}
