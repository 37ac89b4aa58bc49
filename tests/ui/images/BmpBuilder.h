#pragma once
// Builds BMP files for the tests: the 14-byte file header, a 40-byte information header, a colour
// table and pixel rows padded to 4 bytes, bottom row first.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

struct BmpSpec {
    int width = 4;
    int height = 3;
    int bitCount = 24;
    QList<QColor> colorTable;  // written as the table; colorsUsed says how many count
    int colorsUsed = 0;
    int headerSize = 40;    // 12 gives the old OS/2 header
    QByteArray pixelRows;   // as stored; filled from `fill` when empty
    QColor fill = Qt::red;  // 24-bit pixels; for indexed bitmaps every pixel is index 0
};

QByteArray MakeBmp(const BmpSpec& spec);
// A 24-bit picture of one colour.
QByteArray SolidBmp(int width, int height, const QColor& colour);
// Writes the bytes to the file; false on failure.
bool WriteFile(const QString& path, const QByteArray& bytes);
