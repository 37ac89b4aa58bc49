// The report files. A ".QXR" file holds a whole report: the marker "Vodu-> 1.0" and the two
// passwords, the sizes and cell texts, then formats, lines, widths and heights, page setup, the
// editing position and the variables. A ".BSJ" sub-table file holds only the sizes and the cell
// texts. Integers are 32-bit little-endian, texts counted GBK (platform/io's archive).
//
// Files travel between copies of the program and may arrive damaged: every count read is
// checked against the report's limits and against the bytes the file still holds before
// anything is allocated for it, so that no file crashes the reader or makes it allocate without
// bound.

#include <QFile>
#include <QFileInfo>

#include "core/files/FileReplace.h"
#include "core/files/FileTools.h"
#include "core/files/ReplacingFile.h"
#include "core/system/MessageSink.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveReader.h"
#include "platform/io/ArchiveWriter.h"
#include "report/model/VoduData.h"

using platform::io::ArchiveException;
using platform::io::ArchiveReader;
using platform::io::ArchiveWriter;

namespace {

const QString kMarker = QStringLiteral("Vodu-> 1.0");

[[noreturn]] void Damaged() {
    throw ArchiveException(ArchiveException::Kind::BadLength, "report file: count out of range");
}

qint64 BytesLeft(const QIODevice& device) {
    return device.size() - device.pos();
}

// A count of items of at least `itemBytes` bytes each that the rest of the file can hold.
int32_t ReadCount(ArchiveReader& archive, const QIODevice& device, int itemBytes) {
    const int32_t count = archive.ReadInt32();
    if (count < 0 || qint64(count) * itemBytes > BytesLeft(device)) Damaged();
    return count;
}

void WritePair(ArchiveWriter& archive, const CIntPair& pair) {
    archive.WriteInt32(pair.x);
    archive.WriteInt32(pair.y);
}

CIntPair ReadPair(ArchiveReader& archive) {
    CIntPair pair;
    pair.x = archive.ReadInt32();
    pair.y = archive.ReadInt32();
    return pair;
}

void WriteRect(ArchiveWriter& archive, const CIntRect& rect) {
    archive.WriteInt32(rect.left);
    archive.WriteInt32(rect.top);
    archive.WriteInt32(rect.right);
    archive.WriteInt32(rect.bottom);
}

CIntRect ReadRect(ArchiveReader& archive) {
    CIntRect rect;
    rect.left = archive.ReadInt32();
    rect.top = archive.ReadInt32();
    rect.right = archive.ReadInt32();
    rect.bottom = archive.ReadInt32();
    return rect;
}

void WriteIntList(ArchiveWriter& archive, const QList<int32_t>& list) {
    archive.WriteInt32(int32_t(list.size()));
    for (int32_t value : list) archive.WriteInt32(value);
}

QList<int32_t> ReadIntList(ArchiveReader& archive, const QIODevice& device) {
    const int32_t count = ReadCount(archive, device, 4);
    QList<int32_t> list;
    list.reserve(count);
    for (int32_t i = 0; i < count; ++i) list.append(archive.ReadInt32());
    return list;
}

}  // namespace

void CVoduData::WriteHeader(ArchiveWriter& archive) const {
    archive.WriteText(sCopyRight);
    archive.WriteText(sWritePsd);
    archive.WriteText(sReadPsd);
}

void CVoduData::WriteCells(ArchiveWriter& archive) const {
    archive.WriteInt32(nColNum);
    archive.WriteInt32(nRowNum);
    const qsizetype cells = qsizetype(std::max(nRowNum, 0)) * std::max(nColNum, 0);
    for (qsizetype i = 0; i < cells; ++i) archive.WriteText(cellText.value(i));
}

void CVoduData::WriteReport(ArchiveWriter& archive) const {
    WriteHeader(archive);
    WriteCells(archive);
    const qsizetype cells = qsizetype(std::max(nRowNum, 0)) * std::max(nColNum, 0);
    const qsizetype points = qsizetype(std::max(nRowNum, 0) + 1) * (std::max(nColNum, 0) + 1);
    for (qsizetype i = 0; i < cells; ++i) {
        WritePair(archive, cellAlign.value(i));
        WritePair(archive, cellMergeFrom.value(i));
        WritePair(archive, cellMergeTo.value(i));
    }
    for (qsizetype i = 0; i < cells; ++i) archive.WriteInt32(cellBkColor.value(i));
    for (qsizetype i = 0; i < cells; ++i) WritePair(archive, cellNumFmt.value(i));
    for (qsizetype i = 0; i < points; ++i) WritePair(archive, gridStyle.value(i));
    for (qsizetype i = 0; i < points; ++i) WritePair(archive, gridColor.value(i));
    for (int32_t c = 0; c < nColNum; ++c) archive.WriteInt32(nColWidth.value(c));
    for (int32_t r = 0; r < nRowNum; ++r) archive.WriteInt32(nRowHeight.value(r));
    archive.WriteInt32(nLpFact);
    archive.WriteInt32(nScrFact);
    archive.WriteInt32(nCurCol);
    archive.WriteInt32(nCurRow);
    for (int32_t value : {nEditFirstChar, nCaretPos, nSelMode, nSelTextStart, nSelTextEnd})
        archive.WriteInt32(value);
    for (int32_t value : {nSelFromCol, nSelFromRow, nSelToCol, nSelToRow})
        archive.WriteInt32(value);
    archive.WriteInt32(int32_t(extraSelRects.size()));
    for (const CIntRect& rect : extraSelRects) WriteRect(archive, rect);
    WriteRect(archive, rectBound);
    WriteRect(archive, rectStatic);
    // The file holds the paper unexchanged: width and length as the portrait page has them.
    WritePair(archive, IsLandscape() ? CIntPair{sizePaper.y, sizePaper.x} : sizePaper);
    WriteIntList(archive, colBreaks);
    WriteIntList(archive, rowBreaks);
    archive.WriteInt32(bIsRowFirst);
    archive.WriteInt32(int32_t(variables.variables.GetSize()));
    for (int i = 0; i < variables.variables.GetSize(); ++i) {
        const CVariable& variable = variables.variables[i];
        archive.WriteText(variable.name);
        archive.WriteText(variable.formula);
        archive.WriteInt32(variable.type);
        archive.WriteText(variable.note);
    }
}

int CVoduData::ReadHeader(ArchiveReader& archive) {
    sCopyRight = archive.ReadText();
    if (sCopyRight != kMarker) {
        WarnMessage(QStringLiteral("非Qelmar报表软件！"));
        return 0;
    }
    sWritePsd = archive.ReadText();
    sReadPsd = archive.ReadText();
    return 1;
}

int CVoduData::ReadCells(ArchiveReader& archive, QIODevice& device) {
    const int32_t columns = archive.ReadInt32();
    int32_t rows = 0;
    if (columns > 0) rows = archive.ReadInt32();
    if (columns <= 0 || rows <= 0) {
        WarnMessage(QStringLiteral("空文件！"));
        return 0;
    }
    // Every text takes at least its one-byte length prefix.
    if (columns > kMaxColumns || rows > kMaxRows || qint64(rows) * columns > BytesLeft(device))
        Damaged();
    nColNum = columns;
    nRowNum = rows;
    SizeArrays();
    for (QString& text : cellText) text = archive.ReadText();
    return 1;
}

int CVoduData::ReadReport(ArchiveReader& archive, QIODevice& device) {
    if (!ReadHeader(archive) || !ReadCells(archive, device)) return 0;
    const qsizetype cells = qsizetype(nRowNum) * nColNum;
    // Formats (24 + 4 + 8 bytes a cell) and lines (16 bytes a point) must fit what is left.
    if (cells * 36 + qint64(gridStyle.size()) * 16 > BytesLeft(device)) Damaged();
    for (qsizetype i = 0; i < cells; ++i) {
        cellAlign[i] = ReadPair(archive);
        cellMergeFrom[i] = ReadPair(archive);
        cellMergeTo[i] = ReadPair(archive);
    }
    for (qsizetype i = 0; i < cells; ++i) cellBkColor[i] = archive.ReadInt32();
    for (qsizetype i = 0; i < cells; ++i) cellNumFmt[i] = ReadPair(archive);
    for (CIntPair& point : gridStyle) point = ReadPair(archive);
    for (CIntPair& point : gridColor) point = ReadPair(archive);
    for (int32_t& width : nColWidth) width = archive.ReadInt32();
    for (int32_t& height : nRowHeight) height = archive.ReadInt32();
    nLpFact = archive.ReadInt32();
    nScrFact = archive.ReadInt32();
    nCurCol = archive.ReadInt32();
    nCurRow = archive.ReadInt32();
    if (!IsCellInside(nCurCol, nCurRow)) Damaged();
    for (int32_t* value : {&nEditFirstChar, &nCaretPos, &nSelMode, &nSelTextStart, &nSelTextEnd})
        *value = archive.ReadInt32();
    for (int32_t* value : {&nSelFromCol, &nSelFromRow, &nSelToCol, &nSelToRow})
        *value = archive.ReadInt32();
    const int32_t rects = ReadCount(archive, device, 16);
    QList<CIntRect> extra;
    extra.reserve(rects);
    for (int32_t i = 0; i < rects; ++i) extra.append(ReadRect(archive));
    extraSelRects = extra;
    rectBound = ReadRect(archive);
    rectStatic = ReadRect(archive);
    sizePaper = ReadPair(archive);
    colBreaks = ReadIntList(archive, device);
    rowBreaks = ReadIntList(archive, device);
    bIsRowFirst = archive.ReadInt32();
    // A variable takes at least three one-byte prefixes and its type.
    const int32_t count = ReadCount(archive, device, 7);
    CVariableSet read = variables;
    read.variables.RemoveAll();
    for (int32_t i = 0; i < count; ++i) {
        CVariable variable;
        variable.name = archive.ReadText();
        variable.formula = archive.ReadText();
        variable.type = archive.ReadInt32();
        variable.note = archive.ReadText();
        read.variables.Add(variable);
    }
    variables = read;
    if (IsLandscape()) std::swap(sizePaper.x, sizePaper.y);
    return 1;
}

int CVoduData::SaveFile(const QString& path) const {
    const QString extension = CFileTools::GetExtension(path);
    const bool whole = extension == QStringLiteral("QXR");
    if (!whole && extension != QStringLiteral("BSJ")) {
        WarnMessage(QStringLiteral("无效的文件名。"));
        return 0;
    }
    // Written beside the path and renamed over it only on commit: a failure at any point leaves
    // the old file as it was.
    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        WarnMessage(QStringLiteral("无效的文件名。"));
        return 0;
    }
    const auto failed = [&file] {
        const bool full = file.NoRoom();
        file.cancelWriting();
        WarnMessage(full ? QStringLiteral("目的磁盘驱动器已满。")
                         : QStringLiteral("保存文档失败。"));
        return 0;
    };
    try {
        ArchiveWriter archive(file);
        if (whole)
            WriteReport(archive);
        else
            WriteCells(archive);
    } catch (const ArchiveException&) {
        return failed();
    }
    if (!file.commit()) return failed();
    SyncFolderToDisk(path);
    return 1;
}

int CVoduData::LoadFile(const QString& path, bool headerOnly) {
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        WarnMessage(QStringLiteral("无法找到该文件。\n请验证给出的路径和文件名是否正确。"));
        return 0;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        WarnMessage(QStringLiteral("打开文档失败。"));
        return 0;
    }
    return LoadFrom(file, CFileTools::GetExtension(path), headerOnly);
}

int CVoduData::LoadFrom(QIODevice& device, const QString& extension, bool headerOnly) {
    if (device.size() == 0) return 0;
    try {
        ArchiveReader archive(device);
        if (headerOnly) return ReadHeader(archive);
        if (extension == QStringLiteral("QXR")) return ReadReport(archive, device);
        if (extension == QStringLiteral("BSJ")) return ReadCells(archive, device);
        return 0;
    } catch (const ArchiveException&) {
        WarnMessage(QStringLiteral("非预期的文件格式。"));
        return 0;
    }
}
