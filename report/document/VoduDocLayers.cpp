// The text layers of report cells: which layer a view shows and edits, and the rule that a
// sub-table text stands only where the mother text is blank or commas.

#include <algorithm>

#include "core/files/FileTools.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "report/document/VoduDoc.h"

namespace {

// A cell's layers are stored as one string joined by this character, so a field's position after a
// split is its layer number and layer 0 is the mother text.
const QChar kSeparator(CVoduContent::kLayerSeparator);

// A mother text that leaves room for a sub-table text: nothing but commas and blanks.
bool LeavesRoomForSubTable(const QString& mother) {
    // Codes are stripped first, so a mother text made of style codes alone counts as blank. An
    // empty text also passes, since all_of is true for an empty range.
    const QString visible = CVoduDoc::GetVisibleText(mother);
    return std::all_of(visible.begin(), visible.end(),
                       [](QChar ch) { return ch == u',' || ch.isSpace(); });
}

}  // namespace

QString CVoduDoc::GetVisibleText(const QString& text) {
    QString visible = text;
    int count = int(text.size()) * 2 + 2;
    CFileTools::StripEscapeCodes(visible, count);
    return visible;
}

// Everything before the raw offset of visible position 0 is the prefix, so codes further inside
// the text are not part of it.
QString CVoduDoc::GetStylePrefix(const QString& text) {
    QString copy = text;
    int count = 0;
    return text.left(GetRawOffset(copy, count));
}

QString CVoduDoc::ApplyStylePrefix(const QString& styledText, const QString& text) {
    return GetStylePrefix(styledText) + text;
}

// An empty layer falls back to the mother text in both modes. Combined, a filled layer borrows the
// mother's style prefix; otherwise a filled layer is returned as stored, and the fallback loses
// its codes.
QString CVoduDoc::ExtractLayer(const QString& cellText, int layer, bool combine) {
    const QString first = CVoduData::GetLayer(cellText, 0);
    const QString field = CVoduData::GetLayer(cellText, layer);
    if (combine) {
        if (layer == 0 || field.isEmpty()) return first;
        return GetStylePrefix(first) + field;
    }
    if (layer != 0 && !field.isEmpty()) return field;
    return GetVisibleText(first);
}

// Works on a copy and returns the new cell string. Missing layers in between are filled with empty
// fields: text "x" put into layer 2 of a cell holding just "12" gives the fields "12", "" and "x".
QString CVoduDoc::SetLayer(const QString& cellText, const QString& text, int layer) {
    if (layer < 0) return cellText;
    QStringList fields = cellText.split(kSeparator);
    QString value = text;
    if (layer == 3 && !LeavesRoomForSubTable(fields[0])) value.clear();
    // A mother text with visible content leaves no place for layer 3, so that layer and those
    // after it are cut off while layers 0 to 2 stay.
    if (layer == 0 && fields.size() > 3 && !LeavesRoomForSubTable(text)) fields.resize(3);
    // Style codes are kept in layer 0 alone; readers put its prefix back in front of the other
    // layers.
    if (layer > 0) value = GetVisibleText(value);
    while (fields.size() <= layer) fields.append(QString());
    fields[layer] = value;
    return fields.join(kSeparator);
}

// A layer exists only if the cell has at least that many separators: with one separator, layers 0
// and 1 can be read and layer 2 gives an empty string.
QString CVoduDoc::GetPlainLayer(const QString& cellText, int layer) {
    if (layer < 0 || cellText.count(kSeparator) < layer) return QString();
    return GetVisibleText(CVoduData::GetLayer(cellText, layer));
}

QString CVoduDoc::GetCellLayer(int column, int row, int layer) const {
    if (!m_data.IsCellInside(column, row)) return QString();
    const QString& cell = m_data.CellText(column, row);
    const QString first = CVoduData::GetLayer(cell, 0);
    if (layer == 0) return first;
    return GetStylePrefix(first) + CVoduData::GetLayer(cell, layer);
}

// Uses the same test by which SetLayer blanks a layer 3 text, so a locked cell is one where typed
// text would be lost.
bool CVoduDoc::IsCellLocked(int column, int row) const {
    return m_nEditLayer == 3 && m_data.IsCellInside(column, row) &&
           !LeavesRoomForSubTable(CVoduData::GetLayer(m_data.CellText(column, row), 0));
}

QString CVoduDoc::GetCellEditText(int column, int row) const {
    if (IsCellLocked(column, row)) return GetCellLayer(column, row, 0);
    return GetCellLayer(column, row, m_nEditLayer);
}

QString CVoduDoc::GetCellDisplayText(int column, int row, bool combine, bool format) const {
    if (!m_data.IsCellInside(column, row)) return QString();
    const QString text = ExtractLayer(m_data.CellText(column, row), m_nEditLayer, combine);
    if (!format) return text;
    // The prefix is split off so that the number test and the conversion see digits without codes;
    // it is put back in front of the formatted number.
    const QString prefix = GetStylePrefix(text);
    const QString rest = text.mid(prefix.size());
    const CIntPair numberFormat = m_data.cellNumFmt[m_data.CellIndex(column, row)];
    if (numberFormat.x < 0 || !CVoduData::IsNumberValue(rest)) return text;
    return prefix + FormatNumber(TextToDouble(rest), 0, numberFormat.x, numberFormat.y);
}

void CVoduDoc::SetCellText(int column, int row, const QString& text) {
    if (!m_data.IsCellInside(column, row)) return;
    QString& cell = CellAt(column, row);
    cell = SetLayer(cell, text, m_nEditLayer);
}

void CVoduDoc::SetEnteredText(int column, int row, const QString& text, int& caret) {
    const QString prefix = GetStylePrefix(text);
    const QString kept = prefix + m_data.EnteredText(column, row, text.mid(prefix.size()));
    if (kept != text) {
        // Character for character: the caret stays after the character it followed.
        QString entered = text;
        int count = caret;
        // The caret counts visible characters. It is turned into a raw offset in the old text,
        // which also fits the new text because both have the same length, and then counted back
        // into visible characters.
        caret = VisibleLength(kept.left(GetRawOffset(entered, count)));
    }
    SetCellText(column, row, kept);
}

void CVoduDoc::GetLayerArray(QList<QString>& values, int layer) const {
    values.clear();
    values.reserve(m_data.cellText.size());
    for (const QString& cell : m_data.cellText) values.append(GetPlainLayer(cell, layer));
}

void CVoduDoc::StoreLayerArray(const QList<QString>& values, int layer) {
    // A list that does not match the grid is refused whole, because values are assigned to cells
    // by index.
    if (values.size() != qsizetype(m_data.nRowNum) * m_data.nColNum) return;
    for (int i = 0; i < values.size(); ++i) {
        QString& cell = m_data.cellText[i];
        // A cell whose layer holds the text already keeps its stored form, so that a run
        // writing back every cell changes (and records for undo) only what it changed.
        if (GetPlainLayer(cell, layer) == values[i]) continue;
        // The values carry no codes, so a changed mother text gets the cell's own prefix back
        // here; otherwise writing it would drop the style.
        const QString value = layer == 0 ? ApplyStylePrefix(cell, values[i]) : values[i];
        cell = SetLayer(cell, value, layer);
    }
}

void CVoduDoc::GetCellFormat(int column, int row, int lineStyles[4], int lineColours[4],
                             int& background, CIntPair& align, CIntPair& mergeFrom,
                             CIntPair& mergeTo) const {
    const CVoduData& d = m_data;
    if (!d.IsCellInside(column, row)) return;
    // Lines belong to grid points: x is the line down from a point, y the line to its right. The
    // right and bottom edges are therefore read from the next point, which the neighbouring cell
    // shares.
    const int corner = d.GridIndex(column, row);
    const int right = d.GridIndex(column + 1, row);
    const int below = d.GridIndex(column, row + 1);
    lineStyles[0] = d.gridStyle[corner].x;
    lineStyles[1] = d.gridStyle[corner].y;
    lineStyles[2] = d.gridStyle[right].x;
    lineStyles[3] = d.gridStyle[below].y;
    lineColours[0] = d.gridColor[corner].x;
    lineColours[1] = d.gridColor[corner].y;
    lineColours[2] = d.gridColor[right].x;
    lineColours[3] = d.gridColor[below].y;
    const int cell = d.CellIndex(column, row);
    background = d.cellBkColor[cell];
    align = d.cellAlign[cell];
    mergeFrom = d.cellMergeFrom[cell];
    mergeTo = d.cellMergeTo[cell];
}
