/*
 * Keeps a bitmap file whole, as the bytes read, and decodes it only when SelectIntoDC is called.
 * LoadFile and Read both go through ReadImage, which empties the object first and returns the
 * failure text, empty on success, for them to show. A failed load therefore leaves no image, not
 * the former one.
 */
#include "ui/images/CDib.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <new>

#include "platform/app/Message.h"
#include "ui/dialogs/Messages.h"
#include "ui/images/DibImage.h"

using platform::app::MB_ICONEXCLAMATION;
using platform::app::MB_OK;
using platform::app::Message;

namespace {

// Where the bit count lies: byte 14 of the information header, which starts at byte 14.
constexpr int kBitCountOffset = ui::kBmpFileHeaderSize + 14;
constexpr int kBitsOffsetField = 10;

// The wait cursor while a file is read; it ends before any message is shown.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { End(); }
    // Qt stacks override cursors, so active_ keeps the destructor from taking a second one off
    // after an early End.
    void End() {
        if (active_) QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

}  // namespace

void CDib::Clear() {
    m_image = QByteArray();
    m_bitCount = 0;
}

bool CDib::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        ui::Warn(QStringLiteral("打开文档失败。"));
        return false;
    }
    WaitCursor wait;
    const QString failure = ReadImage(file);
    wait.End();
    if (!failure.isEmpty()) ui::Warn(failure);
    return failure.isEmpty();
}

bool CDib::Read(QIODevice& file) {
    const QString failure = ReadImage(file);
    if (!failure.isEmpty()) ui::Warn(failure);
    return failure.isEmpty();
}

QString CDib::ReadImage(QIODevice& file) {
    Clear();
    const qint64 size = file.size();
    QByteArray image;
    try {
        // A negative size gets the same answer as memory that cannot be had.
        if (size < 0) throw std::bad_alloc();
        image.resize(size, '\0');
    } catch (const std::bad_alloc&) {
        return QStringLiteral("不能给位图分配内存！");
    }
    if (!file.seek(0) || file.read(image.data(), size) != size) {
        return QStringLiteral("读取位图文件时出现错误！");
    }
    // An empty file passes the read of 0 bytes and is turned away here.
    if (size < 2 || ui::ReadLe16(image.constData()) != ui::kBmpSignature) {
        return QStringLiteral("不是有效的位图文件！");
    }
    m_image = image;
    // The field ends at byte 30; a shorter file is still accepted, with a bit count of 0.
    m_bitCount =
        size >= kBitCountOffset + 2 ? ui::ReadLe16(image.constData() + kBitCountOffset) : 0;
    return {};
}

bool CDib::Write(QIODevice& file) const {
    if (file.write(m_image) != m_image.size()) {
        ui::Warn(QStringLiteral("写位图文件时出现错误！"));
        return false;
    }
    return true;
}

QImage CDib::SelectIntoDC(QSize& size) const {
    // Set first, so that each failing return leaves 0 × 0.
    size = QSize(0, 0);
    if (m_image.size() < ui::kBmpFileHeaderSize) return {};
    const uint32_t bitsOffset = ui::ReadLe32(m_image.constData() + kBitsOffsetField);
    if (bitsOffset > uint32_t(m_image.size())) return {};
    // The decoder gets the information header onwards and, separately, the pixels from the offset
    // the file states.
    const QImage bitmap = ui::DecodeDib(m_image.mid(ui::kBmpFileHeaderSize),
                                        m_image.mid(bitsOffset), /*monochrome=*/true);
    if (!bitmap.isNull()) size = bitmap.size();
    return bitmap;
}
