#pragma once
// Blocks of cells as texts travel on the clipboard and in undo records: a TAB between the cells
// of a row and a line feed after every row.

#include <QList>
#include <QString>
#include <QStringList>

// rows: the number of line feeds; columns: 1 + the most TABs met on one line before any
// character (so a TAB that ends the text is not counted). A text with neither TAB nor line feed
// is 1 × 1; "a\tb" without a line feed is 0 rows (it pastes nothing).
void GetTextBlockSize(const QString& text, int& rows, int& columns);

// The cells of a block, row by row: cell (r, c) is the text after the r-th line feed and the c-th
// TAB of that line, up to the next TAB or line feed (what CFileTools::GetTabbedCell gives one
// cell at a time, for the whole block in one pass). Text after the last line feed forms a last
// row of its own.
QList<QStringList> SplitTextBlock(const QString& text);
