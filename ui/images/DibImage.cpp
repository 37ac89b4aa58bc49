/*
 * Decodes stored bitmap bytes into a 32-bit image. DecodeDib parses the header, refuses sizes and
 * pairs of bit count and compression it cannot draw, and prepares a black image and the colour
 * table. It then passes these to DecodeRows for plain rows or to DecodeRunLength for compressed
 * ones, and both write straight into the scan lines. Both rely on DecodeDib having limited the
 * width and height first.
 */
#include "ui/images/DibImage.h"

#include <algorithm>
#include <bit>

namespace ui {
namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

// Larger bitmaps are not drawn: no skin or background picture is anywhere near this size.
constexpr int64_t kMaxSide = 32767;

const QRgb kBlack = qRgb(0, 0, 0);

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
class Channel {
public:
    explicit Channel(uint32_t mask) : mask_(mask) {
        // A zero mask must stop here: its count of trailing zeros is 32, and shifting a 32-bit
        // value by 32 is undefined.
        if (mask_ == 0) return;
        shift_ = std::countr_zero(mask_);
        bits_ = std::popcount(mask_ >> shift_);
    }
    // Channels of 8 bits or more keep their top 8 bits, so 1023 of 10 bits gives 255. Narrower
    // ones are stretched to the full range: with 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 =
    // 131.
    int Of(uint32_t pixel) const {
        if (mask_ == 0) return 0;
        const uint32_t value = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return int(value >> (bits_ - 8));
        return int(value * 255 / ((1u << bits_) - 1));
    }

private:
    uint32_t mask_;
    int shift_ = 0;
    int bits_ = 0;
};

class PixelMasks {
public:
    PixelMasks(uint32_t red, uint32_t green, uint32_t blue) : r_(red), g_(green), b_(blue) {}
    QRgb Of(uint32_t pixel) const { return qRgb(r_.Of(pixel), g_.Of(pixel), b_.Of(pixel)); }

private:
    Channel r_, g_, b_;
};

// The table may be shorter than the bit count allows, so an index past its end draws black.
QRgb FromTable(const QList<QRgb>& table, int index) {
    return index < table.size() ? table[index] : kBlack;
}

bool DecodeRows(const DibHeader& h, const QByteArray& info, const QByteArray& bits,
                const QList<QRgb>& table, QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const bool topDown = h.height < 0;
    // Rows are padded to 4 bytes, while a row's own pixels may end earlier. Ten pixels of 24 bits
    // take 30 bytes in a stride of 32, so a last row without its padding is still drawn.
    const int64_t stride = (int64_t(width) * h.bitCount + 31) / 32 * 4;
    const int64_t needed = (int64_t(width) * h.bitCount + 7) / 8;

    uint32_t masks[3] = {0, 0, 0};
    if (h.bitCount == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (h.bitCount == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    // The masks in the file replace the defaults above. They sit right behind the 40-byte header,
    // hence the 52 bytes demanded before reading them.
    if (h.compression == kBitFields) {
        if (h.bitCount != 16 && h.bitCount != 32) return false;
        if (info.size() < kBmpInfoHeaderSize + 12) return false;
        for (int i = 0; i < 3; ++i) masks[i] = ReadLe32(info.constData() + 40 + 4 * i);
    }
    const PixelMasks pixelMasks(masks[0], masks[1], masks[2]);

    for (int y = 0; y < height; ++y) {
        // Bottom-up storage is turned over: with 3 rows, image row 0 comes from stored row 2.
        const int64_t sourceRow = topDown ? y : height - 1 - y;
        // Needs 64 bits: 32767 rows of 32767 pixels at 32 bits come to more than 4 thousand
        // million bytes.
        const int64_t offset = sourceRow * stride;
        if (offset + needed > bits.size()) continue;  // missing data stays black
        const auto* row = reinterpret_cast<const uchar*>(bits.constData() + offset);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (h.bitCount) {
                case 1:
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by
                    // 5.
                    out[x] = FromTable(table, (row[x >> 3] >> (7 - (x & 7))) & 1);
                    break;
                case 4:
                    out[x] = FromTable(table, (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
                    break;
                case 8:
                    out[x] = FromTable(table, row[x]);
                    break;
                case 16:
                    out[x] = pixelMasks.Of(ReadLe16(reinterpret_cast<const char*>(row) + 2 * x));
                    break;
                case 24:
                    out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                case 32:
                    out[x] = pixelMasks.Of(ReadLe32(reinterpret_cast<const char*>(row) + 4 * x));
                    break;
            }
        }
    }
    return true;
}

// Run-length encoded 8- and 4-bit bitmaps: pairs of (count, value) and escapes for end of line,
// end of bitmap, a jump, and runs of literal pixels padded to a 16-bit boundary.
void DecodeRunLength(const DibHeader& h, const QByteArray& bits, const QList<QRgb>& table,
                     QImage& image) {
    const bool rle8 = h.compression == kRle8;
    const auto* data = reinterpret_cast<const uchar*>(bits.constData());
    const int64_t size = bits.size();
    const int width = image.width();
    const int height = image.height();
    int64_t x = 0, y = 0;  // y counts rows from the bottom, as they are stored
    // Pixels outside the image are dropped, but x still advances, so an overlong run does not
    // spill into the next row.
    auto put = [&](int index) {
        if (x < width && y < height) {
            reinterpret_cast<QRgb*>(image.scanLine(int(height - 1 - y)))[x] =
                FromTable(table, index);
        }
        ++x;
    };
    int64_t i = 0;
    // Each pass needs a full pair and consumes at least those two bytes, so the loop ends on any
    // input.
    while (i + 1 < size && y < height) {
        const int count = data[i];
        const int value = data[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its byte: count 5 with value 0x3A puts 3,
            // 10, 3, 10, 3.
            for (int k = 0; k < count; ++k) put(rle8 ? value : (k & 1) ? value & 0x0F : value >> 4);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // jump right and up
            if (i + 1 >= size) break;
            // The pixels jumped over are not written and keep the black fill.
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {  // literal pixels
            const int64_t bytes = rle8 ? value : (value + 1) / 2;
            if (i + bytes > size) break;
            for (int k = 0; k < value; ++k) {
                put(rle8 ? data[i + k] : (k & 1) ? data[i + k / 2] & 0x0F : data[i + k / 2] >> 4);
            }
            // Literal data is padded to an even length: 5 pixels of 4 bits fill 3 bytes and the
            // position moves on by 4.
            i += (bytes + 1) & ~int64_t(1);
        }
    }
}

}  // namespace

// The caller must guarantee two readable bytes; they may lie at any alignment.
uint16_t ReadLe16(const char* p) {
    const auto* u = reinterpret_cast<const uchar*>(p);
    return uint16_t(u[0] | (u[1] << 8));
}

uint32_t ReadLe32(const char* p) {
    const auto* u = reinterpret_cast<const uchar*>(p);
    // Widening before the shift matters: a byte of 0x80 or more shifted by 24 as an int would
    // reach the sign bit.
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

bool ReadDibHeader(const QByteArray& info, DibHeader& header) {
    if (info.size() < kBmpInfoHeaderSize) return false;
    const char* p = info.constData();
    header.size = ReadLe32(p);
    header.width = int32_t(ReadLe32(p + 4));
    // The signed cast brings out top-down bitmaps: 0xFFFFFF38 becomes -200.
    header.height = int32_t(ReadLe32(p + 8));
    header.planes = ReadLe16(p + 12);
    header.bitCount = ReadLe16(p + 14);
    header.compression = ReadLe32(p + 16);
    header.colorsUsed = ReadLe32(p + 32);
    return true;
}

QList<QRgb> DibColorTable(const QByteArray& info) {
    DibHeader h;
    if (!ReadDibHeader(info, h) || h.bitCount > 8 || h.bitCount == 0) return {};
    int64_t count = h.colorsUsed != 0 ? int64_t(h.colorsUsed) : (int64_t(1) << h.bitCount);
    const int64_t start = std::max<int64_t>(h.size, kBmpInfoHeaderSize);
    // Bounds the count by the bytes held: 1064 bytes with a 40-byte header leave room for 256
    // entries. A header size beyond the block makes the difference negative, which the inner
    // maximum turns into an empty table.
    count = std::min<int64_t>({count, 256, std::max<int64_t>(0, (info.size() - start) / 4)});
    QList<QRgb> table;
    table.reserve(count);
    for (int64_t i = 0; i < count; ++i) {
        const auto* entry = reinterpret_cast<const uchar*>(info.constData() + start + 4 * i);
        table.append(qRgb(entry[2], entry[1], entry[0]));  // stored blue, green, red, reserved
    }
    return table;
}

QImage DecodeDib(const QByteArray& info, const QByteArray& bits, bool monochrome) {
    DibHeader h;
    if (!ReadDibHeader(info, h)) return {};
    // Negated in 64 bits because the lowest 32-bit value has no positive counterpart.
    const int64_t height = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
    if (h.width <= 0 || height == 0 || h.width > kMaxSide || height > kMaxSide) return {};

    const bool runLength = h.compression == kRle8 || h.compression == kRle4;
    switch (h.bitCount) {
        case 1:
        case 24:
            if (h.compression != kRgb) return {};
            break;
        case 4:
            if (h.compression != kRgb && h.compression != kRle4) return {};
            break;
        case 8:
            if (h.compression != kRgb && h.compression != kRle8) return {};
            break;
        case 16:
        case 32:
            if (h.compression != kRgb && h.compression != kBitFields) return {};
            break;
        default:
            return {};
    }
    if (runLength && h.height < 0) return {};  // run-length bitmaps are stored bottom-up only

    QImage image(int(h.width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    // A new QImage holds undefined pixels, and both decoders skip what the data does not supply,
    // so the fill must come first.
    image.fill(kBlack);

    QList<QRgb> table = DibColorTable(info);
    if (monochrome && h.bitCount == 1) table = {kBlack, qRgb(255, 255, 255)};

    if (runLength) {
        // Reports no failure: data that breaks off leaves the pixels decoded so far on black.
        DecodeRunLength(h, bits, table, image);
    } else if (!DecodeRows(h, info, bits, table, image)) {
        return {};
    }
    return image;
}

}  // namespace ui
