// libFuzzer target: the report file reader. No file may crash the reader, hang it or make it
// allocate without bound, read as a whole report, as a sub-table file or for its header alone;
// whatever it reads, the cell arrays match the sizes read.

#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/system/MessageSink.h"
#include "report/model/VoduData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetMessageHandler(
            [](const QString&, const QString&, int, int) { return platform::io::IDOK; });
        return true;
    }();
    (void)quiet;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* extension : {"QXR", "BSJ"}) {
        for (bool headerOnly : {false, true}) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            CVoduData report;
            report.LoadFrom(buffer, QString::fromLatin1(extension), headerOnly);
            const qsizetype cells = qsizetype(report.nRowNum) * report.nColNum;
            if (report.cellText.size() != cells || report.cellAlign.size() != cells ||
                report.nColWidth.size() != report.nColNum ||
                report.gridStyle.size() != (qsizetype(report.nRowNum) + 1) * (report.nColNum + 1))
                std::abort();
        }
    }
    return 0;
}
