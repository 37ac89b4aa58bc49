#pragma once
// CSkinDib: the background picture (skin) of a dialog, read from a Windows ".bmp" file with the
// logical palette that 256-colour pictures carry, drawn stretched or at its own size. Every dialog
// owns one; nothing else uses it.
//
// Reading refuses what the skin format does not take: a file that does not start with "BM", and
// an information header other than the 40-byte one (older OS/2 headers). A refused or unreadable
// file leaves the skin empty, and the dialog is drawn as usual; the reason is kept for the
// developer, never shown.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

class QIODevice;
class QPainter;

class CSkinDib {
public:
    // The header block: the 40-byte information header and room for 256 colour-table entries.
    static constexpr int kHeaderBlockSize = 40 + 256 * 4;

    CSkinDib() = default;
    virtual ~CSkinDib() = default;
    CSkinDib(const CSkinDib&) = delete;
    CSkinDib& operator=(const CSkinDib&) = delete;

    // Stretches the whole picture into the rectangle.
    virtual void Draw(QPainter& painter, int x, int y, int width, int height) const;
    // Draws the picture at its own size.
    virtual void Draw(QPainter& painter, int x, int y) const;
    // Opens the file and reads it; false when it cannot be opened or read.
    virtual bool Load(const QString& path);
    // Reads a BMP from the device's current position; offsets in the file are taken relative to
    // that position, so a picture embedded in a larger file reads as well. The previous picture
    // is dropped first, also when reading fails.
    virtual bool Read(QIODevice& file);

    // True once pixel data was read: the dialog draws a skin exactly then.
    bool HasBitmap() const { return !m_bits.isNull(); }
    int Width() const;
    int Height() const;
    int BitCount() const;
    // The colours used, or 2 to the bit count when the header leaves that at 0.
    qint64 ColorCount() const;
    // The logical palette: one entry per colour for pictures of at most 8 bits per pixel, empty
    // for deeper ones.
    const QList<QRgb>& Palette() const { return m_palette; }
    bool IsReadFromFile() const { return m_readFromFile; }
    // Why the last read failed; empty after a successful one.
    const QString& FailureReason() const { return m_failure; }
    // The picture as drawn (null when there is none or its pixels cannot be drawn).
    const QImage& Image() const { return m_image; }

private:
    void Clear();

    QByteArray m_header;  // kHeaderBlockSize bytes while a picture is held
    QByteArray m_bits;    // the pixel rows as stored in the file
    QList<QRgb> m_palette;
    bool m_readFromFile = false;
    QString m_failure;
    QImage m_image;
};
