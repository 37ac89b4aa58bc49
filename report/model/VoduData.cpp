/*
 * Keeps the flat cell and grid arrays in step with the report's size, reads and replaces single
 * layers of a cell text, and exchanges blocks of cells as text. After nRowNum or nColNum changes,
 * SizeArrays has to run before cells are addressed, because CellText and the block functions index
 * the arrays without checking their length. GetChangedBlockText and PasteBlockText use the same
 * block form, so a difference taken from one report can be pasted into another at the corner of
 * its rectangle.
 */
#include "report/model/VoduData.h"

#include <QStringList>
#include <algorithm>

#include "core/text/EnteredText.h"
#include "core/text/NumberText.h"
#include "core/text/TextBlock.h"

namespace {

// What a cell, a row and a column get when the report grows.
constexpr int32_t kWindowColour = 0xFFFFFF;
// In tenths of a millimetre: 70 is 7 mm, 300 is 30 mm.
constexpr int32_t kNewRowHeight = 70;
constexpr int32_t kNewColumnWidth = 300;

// Cuts or extends at the end only; entries that remain keep their values, and `value` goes to
// appended ones alone.
template <class T>
void SizeList(QList<T>& list, qsizetype size, const T& value) {
    if (list.size() > size) list.resize(size);
    while (list.size() < size) list.append(value);
}

const QString& UnchangedCell() {
    static const QString text{QChar(CVoduContent::kUnchangedCell)};
    return text;
}

}  // namespace

// Existing cells keep their place when only the row count changes. With another nColNum the same
// index means another cell: index 2 is (0, 1) with 2 columns but (2, 0) with 3.
void CVoduData::SizeArrays() {
    const qsizetype cells = qsizetype(std::max(nRowNum, 0)) * std::max(nColNum, 0);
    // One more point than cells in each direction, for the closing lines; a report of 0 by 0 still
    // has one point. Negative counts are taken as 0.
    const qsizetype points = qsizetype(std::max(nRowNum, 0) + 1) * (std::max(nColNum, 0) + 1);
    SizeList(cellText, cells, QString());
    SizeList(cellAlign, cells, CIntPair{});
    SizeList(cellMergeFrom, cells, CIntPair{});
    SizeList(cellMergeTo, cells, CIntPair{});
    SizeList(cellBkColor, cells, kWindowColour);
    SizeList(cellNumFmt, cells, CIntPair{2, 2});
    SizeList(gridStyle, points, CIntPair{1, 1});
    SizeList(gridColor, points, CIntPair{kGridGrey, kGridGrey});
    SizeList(nColWidth, qsizetype(std::max(nColNum, 0)), kNewColumnWidth);
    SizeList(nRowHeight, qsizetype(std::max(nRowNum, 0)), kNewRowHeight);
}

bool CVoduData::IsNumberValue(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); }) &&
           IsNumberText(text);
}

QString CVoduData::EnteredText(int column, int row, const QString& text) const {
    // value() gives (0, 0) for an index past the end of the list, so a cell without a format entry
    // counts as a number cell.
    if (!IsCellInside(column, row) || cellNumFmt.value(CellIndex(column, row)).x < 0) return text;
    const QString number = WithAsciiNumberForms(text);
    return IsNumberValue(number) ? number : text;
}

// Steps over `layer` separators, then takes the text up to the next one. In a, 0x01, b, 0x01, c,
// layer 1 starts at 2 and ends at 3, giving b; layer 2 starts at 4 and finds no end, so the rest
// is taken.
QString CVoduData::GetLayer(const QString& cellText, int layer) {
    if (layer < 0) return QString();
    qsizetype start = 0;
    for (int i = 0; i < layer; ++i) {
        const qsizetype next = cellText.indexOf(QChar(kLayerSeparator), start);
        if (next < 0) return QString();
        start = next + 1;
    }
    const qsizetype end = cellText.indexOf(QChar(kLayerSeparator), start);
    return cellText.mid(start, end < 0 ? -1 : end - start);
}

// An empty text splits into one empty layer, so setting layer 2 of it to x gives two separators
// and x. The value must not hold 0x01 itself, which would shift the layers behind it.
QString CVoduData::SetLayer(const QString& cellText, int layer, const QString& value) {
    QStringList layers = cellText.split(QChar(kLayerSeparator));
    if (layer < 0) return cellText;
    while (layers.size() <= layer) layers.append(QString());
    layers[layer] = value;
    return layers.join(QChar(kLayerSeparator));
}

QString CVoduData::PasteBlockText(const QString& block, int column, int row) {
    int rows = 0;
    int columns = 0;
    GetTextBlockSize(block, rows, columns);
    if (rows <= 0 || columns <= 0) return QString();
    const QList<QStringList> cells = SplitTextBlock(block);

    // The block columns that land inside the report; rows likewise, one at a time.
    QList<int> inside;
    for (int j = 0; j < columns; ++j)
        if (column + j >= 0 && column + j < nColNum) inside.append(j);

    QString replaced;
    for (int i = 0; i < rows; ++i) {
        const int r = row + i;
        if (r < 0 || r >= nRowNum) continue;
        const QStringList& line = cells[i];
        for (qsizetype k = 0; k < inside.size(); ++k) {
            const int j = inside[k];
            QString& cell = cellText[CellIndex(column + j, r)];
            // A line shorter than the block is filled up with empty texts, which clear their
            // cells; only 0x03 leaves a cell alone.
            const QString text = j < line.size() ? line[j] : QString();
            if (text == UnchangedCell() || text == cell) {
                replaced += UnchangedCell();
            } else {
                // The old text has to be saved before the assignment, as `cell` refers to the
                // entry in cellText itself.
                replaced += cell;
                cell = text;
            }
            // Counts by position among the columns inside, not by j, so a block cut off at the
            // right edge still ends its rows with a line feed.
            replaced += k + 1 < inside.size() ? u'\t' : u'\n';
        }
    }
    return replaced;
}

QString CVoduData::GetChangedBlockText(const CVoduData& other, CIntRect& rect) const {
    const int rows = std::min(nRowNum, other.nRowNum);
    const int columns = std::min(nColNum, other.nColNum);
    // An inverted box: the first difference sets all four sides, and a right side still at -1
    // means that none was found.
    CIntRect box{columns, rows, -1, -1};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (CellText(c, r) == other.CellText(c, r)) continue;
            box.left = std::min(box.left, c);
            box.top = std::min(box.top, r);
            box.right = std::max(box.right, c);
            box.bottom = std::max(box.bottom, r);
        }
    }
    if (box.right < 0) return QString();
    rect = box;
    QString block;
    // The second pass needs the finished box. Differences at (1, 2) and (3, 2) give one row of
    // three cells, the middle one 0x03 if equal.
    for (int r = box.top; r <= box.bottom; ++r) {
        for (int c = box.left; c <= box.right; ++c) {
            const QString& theirs = other.CellText(c, r);
            block += CellText(c, r) == theirs ? UnchangedCell() : theirs;
            block += c < box.right ? u'\t' : u'\n';
        }
    }
    return block;
}
