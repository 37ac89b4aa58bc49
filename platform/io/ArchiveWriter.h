#pragma once
// Writes the framework-style binary archive: little-endian 32-bit integers, IEEE-754 doubles and
// counted texts whose bytes are GBK. The length prefix of a counted text is one byte below 255;
// the byte 0xFF and a 16-bit length up to 65533; the byte 0xFF, the 16-bit value 0xFFFF and a
// 32-bit length beyond. Backups, report exchange files and form-structure files use it.
//
// Errors throw ArchiveException; the device must be open for writing and stays owned by the
// caller. Whatever was written before an error stays on the device.

#include <QIODevice>
#include <QString>
#include <cstdint>

namespace platform::io {

class ArchiveWriter {
public:
    explicit ArchiveWriter(QIODevice& device) : device_(device) {}

    void WriteInt32(int32_t value);
    void WriteDouble(double value);

    // The text's GBK bytes with their length prefix; a text holding a character that GBK cannot
    // hold is refused (Kind::TextNotGbk) before anything of it is written.
    void WriteText(const QString& text);

private:
    void WriteRaw(const void* data, qint64 size);

    QIODevice& device_;
};

}  // namespace platform::io
