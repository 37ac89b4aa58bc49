/*
 * Measures a block of cells or splits it into rows of texts, both in a single pass.
 */
#include "core/text/TextBlock.h"

#include <algorithm>

void GetTextBlockSize(const QString& text, int& rows, int& columns) {
    rows = 0;
    columns = 0;
    int tabs = 0;
    bool any = false;
    for (QChar ch : text) {
        // Taken before the character is handled, so "a\t\n" has 2 columns but "a\t" has 1.
        columns = std::max(columns, tabs + 1);
        if (ch == u'\t') {
            ++tabs;
            any = true;
        } else if (ch == u'\n') {
            ++rows;
            tabs = 0;
            any = true;
        }
    }
    if (!any) {
        rows = 1;
        columns = 1;
    }
}

QList<QStringList> SplitTextBlock(const QString& text) {
    QList<QStringList> rows;
    // "a\n" gives two lines, the last holding one empty cell.
    const QStringList lines = text.split(u'\n');
    rows.reserve(lines.size());
    for (const QString& line : lines) rows.append(line.split(u'\t'));
    return rows;
}
