/*
 * Turns one section of the index into column positions an importer can follow, or throws
 * StdInterfaceFault. ResolveColumns takes the count from FieldCount, holds the section's field
 * lines against the names the layout reads, and returns the columns by enumerator. Data files are
 * checked by opening them through StdInterfaceFolderFileKind, so while a StdInterfaceCheckedFiles
 * lives the check also records the file or compares it with its record.
 */
#include "core/stdinterface/StdInterfaceIndexCheck.h"

#include <QDir>
#include <vector>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceOpen.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/IntegerText.h"

StdInterfaceSectionCheck::StdInterfaceSectionCheck(const QString& index, const QString& folder,
                                                   const QString& name)
    : m_index(index),
      m_folder(folder),
      m_name(name),
      m_section(GetIniSection(index, name)),
      m_exists(HasIniSection(index, name)) {}

// The text is examined before StdInterfaceFieldCount is asked, so an absent count and one that is
// no number each get their own refusal. A count of 18 with a minimum of 20 passes both text checks
// and is refused as too small.
int StdInterfaceSectionCheck::FieldCount(int minimum) const {
    const QString text = GetIniValue(m_section, QStringLiteral("字段数"), 0);
    if (text.isEmpty()) Refuse(QStringLiteral("没有字段数"));
    if (!IsAllDigits(text)) Refuse(QStringLiteral("的字段数“%1”不是数字").arg(text));
    const int count = StdInterfaceFieldCount(m_index, m_name);
    if (count < minimum) Refuse(QStringLiteral("的字段数为%1，至少应为%2").arg(count).arg(minimum));
    return count;
}

StdInterfaceColumns StdInterfaceSectionCheck::ResolveColumns(
    const StdInterfaceLayout& layout) const {
    const int fieldCount = FieldCount(layout.LeastFieldCount());
    const std::vector<StdInterfaceFieldLine> lines = StdInterfaceFieldLines(m_section, fieldCount);
    // In enumerator order, so an index into `read` is also the enumerator and the index into
    // `columns`.
    const QStringList read = layout.ReadNames();
    // A line of a field the import reads whose position is no whole number inside the count
    // would be read from another column, or not at all.
    for (const StdInterfaceFieldLine& line : lines) {
        if (line.position >= 0 || !read.contains(line.name)) continue;
        Refuse(QStringLiteral("的字段“%1”的位置“%2”不是0至%3的整数")
                   .arg(line.name, line.positionText)
                   .arg(fieldCount - 1));
    }
    // A later line of a name replaces an earlier one.
    std::vector<int> columns(size_t(read.size()), -1);
    // Read names have positions of 0 or more by now, so a -1 left in `columns` means the name has
    // no line. Lines giving one name position 3 and then 5 leave 5.
    for (const StdInterfaceFieldLine& line : lines)
        if (const qsizetype at = read.indexOf(line.name); at >= 0)
            columns[size_t(at)] = line.position;
    QStringList lacking;
    for (int i = 0; i < layout.ReadFieldCount(); ++i)
        if (layout.ReadField(i).use == StdInterfaceFieldUse::Needed && columns[size_t(i)] < 0)
            lacking << QStringLiteral("“%1”").arg(read[i]);
    if (!lacking.isEmpty()) {
        Refuse(QStringLiteral("缺少字段%1（每个字段须有一行“字段=名称,位置”，位置为0至%2）")
                   .arg(lacking.join(u'、'))
                   .arg(fieldCount - 1));
    }
    // A column two fields name holds one of them: a field the import reads there may be the
    // other's figures (a credit balance read from the debit column, every opening become 0).
    std::vector<int> namedBy(size_t(fieldCount), -1);
    // Comparing with the first line of a column is enough: if its field is read, any other name
    // clashes with it; if not, a read name coming later does. Two unread names may share a column,
    // and so may one name given twice.
    for (size_t i = 0; i < lines.size(); ++i) {
        const StdInterfaceFieldLine& line = lines[i];
        if (line.position < 0) continue;
        int& first = namedBy[size_t(line.position)];
        if (first < 0) {
            first = int(i);
            continue;
        }
        const QString& other = lines[size_t(first)].name;
        if (other == line.name || !(read.contains(other) || read.contains(line.name))) continue;
        Refuse(QStringLiteral("的字段“%1”和“%2”的位置都是%3（一列只能是一个字段）")
                   .arg(other, line.name)
                   .arg(line.position));
    }
    return StdInterfaceColumns(fieldCount, StdInterfaceFieldNames(m_section, fieldCount),
                               std::move(columns));
}

QString StdInterfaceSectionCheck::RequireDataFile() const {
    const QString name = GetIniValue(m_section, QStringLiteral("文件名"), 0).trimmed();
    if (name.isEmpty()) Refuse(QStringLiteral("没有文件名"));
    RequireFile(name);
    return QDir(m_folder).filePath(name);
}

void StdInterfaceSectionCheck::RequireFile(const QString& name) const {
    QString error;
    const StdInterfaceFileKind kind = StdInterfaceFolderFileKind(m_folder, name, &error);
    if (kind == StdInterfaceFileKind::Regular) return;
    Refuse(QStringLiteral("所指的数据文件“%1”%2").arg(name, StdInterfaceFileProblem(kind, error)));
}

// Anything but Missing counts as data, a link or an unreadable file included. An empty name gives
// BadName and so refuses too: pass real file names.
void StdInterfaceSectionCheck::RequireNoDataWithout(const QStringList& dataFiles) const {
    if (m_exists) return;
    for (const QString& name : dataFiles) {
        if (StdInterfaceFolderFileKind(m_folder, name) == StdInterfaceFileKind::Missing) continue;
        throw StdInterfaceFault(
            QStringLiteral("格式文件“%1”中没有[%2]部分，而文件夹中有它的数据文件“%3”，不能导入！")
                .arg(IndexPath(), m_name, name));
    }
}

QString StdInterfaceSectionCheck::IndexPath() const {
    return QDir(m_folder).filePath(QString::fromUtf16(kStdInterfaceIndexName));
}

// `lack` follows “部分” directly, so it must read on from there, as "没有文件名" does. The three texts go
// in by one arg call, so a "%1" inside a path is not taken for a place marker.
void StdInterfaceSectionCheck::Refuse(const QString& lack) const {
    throw StdInterfaceFault(
        QStringLiteral("格式文件“%1”中[%2]部分%3，不能导入！").arg(IndexPath(), m_name, lack));
}
