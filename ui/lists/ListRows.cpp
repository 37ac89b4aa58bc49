/*
 * Stores each list row as one packed string and finds a cell by walking the lengths in front of
 * the cells. Reading stops at the wanted cell, while a change to the cells unpacks the row, edits
 * the list of texts and packs it again. Packing drops trailing empty cells, so a row may hold
 * fewer cells than the list has columns, and the absent ones read as empty. Row numbers are not
 * checked here, so callers must keep them in range.
 */
#include "ui/lists/ListRows.h"

#include <QStringView>

namespace ui {
namespace {

// A cell's length takes one character below 0x8000, else two: the high half with the top bit
// set, then the low half.
constexpr char16_t kLongLength = 0x8000;

void AppendLength(QString& packed, qsizetype length) {
    if (length < kLongLength) {
        packed.append(QChar(char16_t(length)));
        return;
    }
    // A length of 70000 (0x11170) is stored as 0x8001, 0x1170, and one of 40000 (0x9C40) as
    // 0x8000, 0x9C40.
    packed.append(QChar(char16_t(kLongLength | (length >> 16))));
    packed.append(QChar(char16_t(length & 0xFFFF)));
}

// Reads the length at `at` and moves `at` to the cell's first character.
qsizetype ReadLength(const QString& packed, qsizetype& at) {
    const char16_t first = packed[at++].unicode();
    if (!(first & kLongLength)) return first;
    const char16_t low = packed[at++].unicode();
    return (qsizetype(first & ~kLongLength) << 16) | low;
}

}  // namespace

QString ListRows::Pack(const QStringList& texts) {
    // Trailing empty cells need not be kept.
    qsizetype used = texts.size();
    while (used > 0 && texts[used - 1].isEmpty()) --used;
    // Two length characters per cell is the upper bound, so the appends need no further
    // allocation; squeeze then gives back what short cells did not use.
    qsizetype size = 0;
    for (qsizetype i = 0; i < used; ++i) size += 2 + texts[i].size();
    QString packed;
    packed.reserve(size);
    for (qsizetype i = 0; i < used; ++i) {
        AppendLength(packed, texts[i].size());
        packed.append(texts[i]);
    }
    packed.squeeze();
    return packed;
}

QStringList ListRows::Unpack(const QString& cells) {
    QStringList texts;
    qsizetype at = 0;
    while (at < cells.size()) {
        const qsizetype length = ReadLength(cells, at);
        texts << cells.mid(at, length);
        at += length;
    }
    return texts;
}

void ListRows::Insert(int row, const QStringList& texts, int image) {
    Row added;
    added.cells = Pack(texts);
    added.image = image;
    m_rows.insert(m_rows.begin() + row, std::move(added));
}

void ListRows::Remove(int first, int count) {
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
}

void ListRows::Clear() {
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<Row>().swap(m_rows);
}

QString ListRows::Text(int row, int column) const {
    const QString& cells = m_rows[size_t(row)].cells;
    qsizetype at = 0;
    for (int i = 0; at < cells.size(); ++i) {
        const qsizetype length = ReadLength(cells, at);
        if (i == column) return cells.mid(at, length);
        at += length;
    }
    return {};
}

void ListRows::SetText(int row, int column, const QString& text) {
    QString& cells = m_rows[size_t(row)].cells;
    QStringList texts = Unpack(cells);
    if (column >= texts.size()) {
        // An absent cell already reads as empty, so nothing needs storing.
        if (text.isEmpty()) return;
        texts.resize(column + 1);
    }
    texts[column] = text;
    cells = Pack(texts);
}

void ListRows::InsertColumn(int column) {
    for (Row& row : m_rows) {
        QStringList texts = Unpack(row.cells);
        // Only absent cells would move, so the row can stay as it is.
        if (column >= texts.size()) continue;
        texts.insert(column, QString());
        row.cells = Pack(texts);
    }
}

}  // namespace ui
