#pragma once
// Turns a device-independent bitmap, as a ".bmp" file stores it, into a QImage. Both bitmap
// holders (the dialog skins and the bitmap document) keep the bytes exactly as read and draw
// through here. The bytes come from files the user chose, so every size, offset and run length
// in them is checked against the blocks actually held: a damaged file draws black where its data
// is missing and never makes the decoder read outside the blocks.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <cstdint>

namespace ui {

// The fields of the information header that drawing needs (the 40-byte header and the first
// 40 bytes of the larger V4 and V5 headers share their layout).
struct DibHeader {
    uint32_t size = 0;  // bytes of the information header; the colour table follows it
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top row first
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
};

constexpr int kBmpFileHeaderSize = 14;
constexpr int kBmpInfoHeaderSize = 40;
constexpr uint16_t kBmpSignature = 0x4D42;  // "BM" read as a little-endian 16-bit value

uint16_t ReadLe16(const char* p);
uint32_t ReadLe32(const char* p);

// The header at the start of `info`; false when `info` is shorter than 40 bytes.
bool ReadDibHeader(const QByteArray& info, DibHeader& header);

// The colour table of a bitmap of at most 8 bits per pixel: one entry per colour (the colours
// used, or 2 to the bit count when that is 0), at most 256 and at most what `info` holds.
// Empty for deeper bitmaps.
QList<QRgb> DibColorTable(const QByteArray& info);

// `info` is the information header followed by its colour table (or bit masks), `bits` the pixel
// data. A null image when the header is unusable (no width or height, an unknown bit count or
// compression, a size beyond what an image may hold). With `monochrome` a 1-bit bitmap is drawn
// in black and white whatever its colour table says.
QImage DecodeDib(const QByteArray& info, const QByteArray& bits, bool monochrome = false);

}  // namespace ui
