#pragma once
// The one paper table that every paper choice offers, and the paper text of a paper box: the
// entry of the table whose size is the paper's, else "%d x %d" of width and length (tenths of a
// millimetre) followed by " 自定义".

#include <QString>
#include <QStringList>

// The entries in the order the paper boxes list them ("3556 x 2794 宽行打印纸", ...).
const QStringList& PaperEntries();

// The paper box's text for a paper ("1840 x 2600 16开", "1000 x 800 自定义").
QString PaperText(int width, int length);

// Reads a typed or chosen paper text: after leading blanks its leading number (as "%d" reads it)
// is the width; FALSE when the text does not begin with exactly that number ("x2970", "+2100").
// Then the number and any non-digits after it are skipped and the next number is the length;
// without one the length keeps its value.
bool ParsePaperText(const QString& text, int& width, int& length);

// Width and length must each be at least this, tenths of a millimetre.
constexpr int kSmallestPaper = 500;
