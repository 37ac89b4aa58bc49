#pragma once
// CDib: a device-independent bitmap held exactly as its ".bmp" file stores it (the main window's
// background picture). Reading takes the whole file and checks only its length and the "BM"
// signature; drawing goes through the checked decoder, so header sizes or a bit offset that
// point beyond the file never make it read outside the image (missing rows draw black, an offset
// beyond the file draws nothing).

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;

class CDib {
public:
    CDib() = default;
    virtual ~CDib() = default;

    // Reads the file into the document under the wait cursor; false (after its message) when it
    // cannot be opened or read. The document is empty after a failed load.
    bool LoadFile(const QString& path);
    // Loading: the whole file from the start of the device. Messages "不能给位图分配内存！",
    // "读取位图文件时出现错误！" and "不是有效的位图文件！" on the failures they name.
    bool Read(QIODevice& file);
    // Storing: the file image unchanged; "写位图文件时出现错误！" when the device refuses it.
    bool Write(QIODevice& file) const;

    // The bitmap ready for drawing and its size; a null image and size 0 x 0 when the document is
    // empty or its bitmap cannot be drawn. A 1-bit bitmap is drawn in black and white whatever
    // its colour table holds; the stored table stays as it is.
    QImage SelectIntoDC(QSize& size) const;

    bool IsEmpty() const { return m_image.isEmpty(); }
    qint64 GetSize() const { return m_image.size(); }
    int GetBitCount() const { return m_bitCount; }
    // The complete file contents.
    const QByteArray& FileImage() const { return m_image; }

private:
    void Clear();
    // Reads the whole file into the image; the message of the failure, or empty.
    QString ReadImage(QIODevice& file);

    QByteArray m_image;
    int m_bitCount = 0;
};
