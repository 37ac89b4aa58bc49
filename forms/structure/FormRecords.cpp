/*
 * Fills the records of a form layout and converts a column's definition text to its parts and
 * back. BuildDefinition joins six parts with "/" and ParseDefinition splits them again, so a
 * change to the order or meaning of a part has to be made in both.
 */
#include "forms/structure/FormRecords.h"

namespace {

// "%d" of a text: the leading number, 0 when the text does not begin with one.
int ScanInt(const QString& text) {
    // " -12ab" gives -12; a sign without digits gives 0.
    int i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    int start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    int digits = i;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i;
    if (i == digits) return 0;
    bool ok = false;
    const int value = text.mid(start, i - start).toInt(&ok);
    // A number too large for int also ends as 0.
    return ok ? value : 0;
}

}  // namespace

void FormColumnRecord::Set(int type, int fact, int less, int more, const QString& formula) {
    nType = type;
    nFact = fact;
    nLess = less;
    nMore = more;
    sFormula = formula;
}

// The defaults are set first, and a part that is empty or absent leaves its default alone:
// "A//RIGHT" keeps the type "MDBSTRING".
void FormColumnRecord::ParseDefinition(QString& title, QString& valueType, QString& align,
                                       int& columnKind, QString& formula, int& scale,
                                       int& totalKind) const {
    title.clear();
    valueType = QStringLiteral("MDBSTRING");
    align = QStringLiteral("LEFT");
    columnKind = 0;
    formula.clear();
    scale = 0;
    totalKind = 1;
    QString rest = sFormula;
    for (int part = 1; part <= 6 && !rest.isEmpty(); ++part) {
        QString text;
        const int slash = rest.indexOf(u'/');
        // The sixth part takes all that is left, so "A/NUMBER/RIGHT/11/0/B/C" gives the formula
        // "B/C".
        if (part == 6 || slash < 0) {
            text = rest;
            rest.clear();
        } else {
            text = rest.left(slash);
            rest = rest.mid(slash + 1);
        }
        if (text.isEmpty()) continue;
        switch (part) {
            case 1:
                title = text;
                break;
            case 2:
                valueType = text;
                break;
            case 3:
                align = text;
                break;
            case 4:
                // "21" means total 2 and kind 1. A single digit is the kind alone, and the total
                // keeps its default.
                if (text.size() == 2) totalKind = ScanInt(text.left(1));
                columnKind = ScanInt(text.right(1));
                break;
            case 5:
                scale = ScanInt(text);
                break;
            default:
                formula = text;
                break;
        }
    }
    // Checked after the loop, when the type is final; it also clears the default total of 1.
    if (!valueType.startsWith(QLatin1StringView("NUMBER"))) totalKind = 0;
}

// Title, type and alignment must not contain "/", or ParseDefinition would cut them there and
// shift the later parts.
void FormColumnRecord::BuildDefinition(const QString& title, const QString& valueType,
                                       const QString& align, int columnKind, const QString& formula,
                                       int scale, int totalKind) {
    const QString type = valueType.isEmpty() ? QStringLiteral("STRING") : valueType;
    const QString alignment = align.isEmpty() ? QStringLiteral("LEFT") : align;
    if (columnKind < 0 || columnKind > 2) columnKind = 0;
    if (!type.startsWith(QLatin1StringView("NUMBER"))) totalKind = 0;
    // Joined, not formatted: a title or formula holding "%1" stays as it is.
    sFormula = title + u'/' + type + u'/' + alignment + u'/' + QString::number(totalKind) +
               QString::number(columnKind) + u'/' + QString::number(scale) + u'/' + formula;
    // For a kind other than 0, nType 103 becomes 100 and a hidden 3 becomes 0.
    if (columnKind != 0) nType = IsShown() ? kShown : 0;
}

void FormHeadCellRecord::Set(int left, int top, int right, int bottom, const QString& words) {
    nCol1 = left;
    nRow1 = top;
    nCol2 = right;
    nRow2 = bottom;
    sWords = words;
}

void FormHeadNoteRecord::Set(int isTail, int row, int colPercent, int isUse, int isSystem,
                             const QString& note, const QString& words) {
    bIsTail = isTail;
    nRow = row;
    nColPecent = colPercent;
    bIsUse = isUse;
    bIsSystem = isSystem;
    sNote = note;
    sWords = words;
}
