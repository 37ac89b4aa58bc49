/*
 * Assembles BMP files in memory, byte by byte, and writes them to disk. MakeBmp lays out the
 * information header, table and rows first, because the file header needs their sizes. The spec's
 * values are not checked against each other, so a test can also describe inconsistent files.
 */
#include "tests/ui/images/BmpBuilder.h"

#include <QFile>

namespace {

// Low byte first: 280 (0x0118) is stored as 18 01. The array must already reach at + 1.
void PutLe16(QByteArray& bytes, int at, int value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

void PutLe32(QByteArray& bytes, int at, qint64 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

}  // namespace

QByteArray MakeBmp(const BmpSpec& spec) {
    // Zero-filled, so fields not set below, such as compression, stay 0. A size other than 12 must
    // be at least 36, since the colour count fills bytes 32 to 35.
    QByteArray info(spec.headerSize, '\0');
    PutLe32(info, 0, spec.headerSize);
    if (spec.headerSize == 12) {  // OS/2: 16-bit width and height
        PutLe16(info, 4, spec.width);
        PutLe16(info, 6, spec.height);
        PutLe16(info, 8, 1);
        PutLe16(info, 10, spec.bitCount);
    } else {
        PutLe32(info, 4, spec.width);
        PutLe32(info, 8, spec.height);
        PutLe16(info, 12, 1);
        PutLe16(info, 14, spec.bitCount);
        PutLe32(info, 32, spec.colorsUsed);
    }
    QByteArray table;
    for (const QColor& c : spec.colorTable) {
        table.append(char(c.blue())).append(char(c.green())).append(char(c.red())).append('\0');
    }
    QByteArray rows = spec.pixelRows;
    if (rows.isEmpty()) {
        // Rounds a row up to whole 32-bit units: 6 pixels of 24 bits are 144 bits, giving 5 units
        // or 20 bytes.
        const int stride = (spec.width * spec.bitCount + 31) / 32 * 4;
        for (int y = 0; y < spec.height; ++y) {
            QByteArray row(stride, '\0');
            if (spec.bitCount == 24) {
                for (int x = 0; x < spec.width; ++x) {
                    row[3 * x] = char(spec.fill.blue());
                    row[3 * x + 1] = char(spec.fill.green());
                    row[3 * x + 2] = char(spec.fill.red());
                }
            }
            rows += row;
        }
    }
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // The default 4 x 3 picture has its pixels at 14 + 40 + 0 = 54 and a total size of 54 + 36 =
    // 90.
    const qint64 offset = 14 + info.size() + table.size();
    PutLe32(file, 2, offset + rows.size());
    PutLe32(file, 10, offset);
    return file + info + table + rows;
}

QByteArray SolidBmp(int width, int height, const QColor& colour) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.fill = colour;
    return MakeBmp(spec);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Opening for writing empties an existing file; a partial write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
