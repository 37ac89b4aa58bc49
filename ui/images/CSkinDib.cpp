/*
 * Reads a bitmap file into a raw header block and raw pixel bytes, then builds the palette and a
 * ready image from them. Load opens the file and hands it to Read, which starts from an empty skin
 * and empties it again on failure. The size and colour getters parse the header block on each call
 * and give 0 when none is held, while both Draw overloads paint the decoded image.
 */
#include "ui/images/CSkinDib.h"

#include <QFile>
#include <QPainter>
#include <algorithm>

#include "ui/images/DibImage.h"

using ui::kBmpFileHeaderSize;
using ui::kBmpInfoHeaderSize;

void CSkinDib::Clear() {
    m_header = QByteArray();
    m_bits = QByteArray();
    m_palette.clear();
    m_image = QImage();
}

int CSkinDib::Width() const {
    ui::DibHeader h;
    return ui::ReadDibHeader(m_header, h) ? h.width : 0;
}

// Keeps the sign stored in the header: a picture of 200 rows stored top row first gives -200.
int CSkinDib::Height() const {
    ui::DibHeader h;
    return ui::ReadDibHeader(m_header, h) ? h.height : 0;
}

int CSkinDib::BitCount() const {
    ui::DibHeader h;
    return ui::ReadDibHeader(m_header, h) ? h.bitCount : 0;
}

qint64 CSkinDib::ColorCount() const {
    ui::DibHeader h;
    if (!ui::ReadDibHeader(m_header, h)) return 0;
    if (h.colorsUsed != 0) return h.colorsUsed;
    // The limit keeps the shift inside 64 bits; 8 bits per pixel give 256.
    return h.bitCount < 63 ? qint64(1) << h.bitCount : 0;
}

void CSkinDib::Draw(QPainter& painter, int x, int y, int width, int height) const {
    if (m_image.isNull()) return;
    painter.drawImage(QRect(x, y, width, height), m_image);
}

void CSkinDib::Draw(QPainter& painter, int x, int y) const {
    if (m_image.isNull()) return;
    painter.drawImage(QPoint(x, y), m_image);
}

bool CSkinDib::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        m_failure = file.errorString();
        return false;
    }
    return Read(file);
}

bool CSkinDib::Read(QIODevice& file) {
    Clear();
    m_failure.clear();
    const qint64 start = file.pos();
    auto fail = [this](const QString& reason) {
        Clear();
        m_failure = reason;
        return false;
    };

    const QByteArray fileHeader = file.read(kBmpFileHeaderSize);
    if (fileHeader.size() < kBmpFileHeaderSize)
        return fail(QStringLiteral("Error:File too short\n"));
    if (ui::ReadLe16(fileHeader.constData()) != ui::kBmpSignature) {
        return fail(QStringLiteral("Error:Unexpected file type, not a DIB\n"));
    }
    const QByteArray info = file.read(kBmpInfoHeaderSize);
    if (info.size() < kBmpInfoHeaderSize) return fail(QStringLiteral("Error:File too short\n"));
    if (ui::ReadLe32(info.constData()) != uint32_t(kBmpInfoHeaderSize)) {
        return fail(QStringLiteral("Error:OS2 PM BMP Format not supported\n"));
    }

    // The colour table is read whatever the colour count; a short file leaves zeros.
    m_header = info + file.read(kHeaderBlockSize - kBmpInfoHeaderSize);
    m_header.resize(kHeaderBlockSize, '\0');

    const uint32_t fileSize = ui::ReadLe32(fileHeader.constData() + 2);
    const uint32_t bitsOffset = ui::ReadLe32(fileHeader.constData() + 10);
    // Also keeps the unsigned subtraction below from wrapping round, as 1000 - 1078 would.
    if (fileSize < bitsOffset) return fail(QStringLiteral("Error:Bad bitmap size\n"));
    // The header block may already have swallowed pixel bytes: with an offset of 54 the rows start
    // inside it, so the device has to go back.
    if (!file.seek(start + bitsOffset)) return fail(QStringLiteral("Error:Bad bits offset\n"));
    // Only what the file really holds is read; the drawing treats missing rows as black.
    const qint64 available = std::max<qint64>(0, file.size() - file.pos());
    m_bits = file.read(std::min<qint64>(fileSize - bitsOffset, available));
    if (m_bits.isNull()) m_bits = QByteArray("");  // a picture without pixel bytes still counts

    m_palette = ui::DibColorTable(m_header);
    m_readFromFile = true;
    // A bitmap the decoder refuses still counts as read: the image is null, Draw paints nothing
    // and Read returns true.
    m_image = ui::DecodeDib(m_header, m_bits);
    return true;
}
