#include "core/stdinterface/StdInterfaceIndexCheck.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/IntegerText.h"

StdInterfaceSectionCheck::StdInterfaceSectionCheck(const QString& index, const QString& folder,
                                                   const QString& name)
    : m_index(index),
      m_folder(folder),
      m_name(name),
      m_section(GetIniSection(index, name)),
      m_exists(HasIniSection(index, name)) {}

int StdInterfaceSectionCheck::FieldCount(int minimum) const {
    const QString text = GetIniValue(m_section, QStringLiteral("字段数"), 0);
    if (text.isEmpty()) Refuse(QStringLiteral("没有字段数"));
    if (!IsAllDigits(text)) Refuse(QStringLiteral("的字段数“%1”不是数字").arg(text));
    const int count = StdInterfaceFieldCount(m_index, m_name);
    if (count < minimum) Refuse(QStringLiteral("的字段数为%1，至少应为%2").arg(count).arg(minimum));
    return count;
}

void StdInterfaceSectionCheck::RequirePositions(int fieldCount, const QStringList& names) const {
    const std::vector<int> positions = StdInterfaceFieldPositions(m_section, fieldCount, names);
    QStringList lacking;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (positions[size_t(i)] < 0) lacking << QStringLiteral("“%1”").arg(names[i]);
    if (lacking.isEmpty()) return;
    Refuse(QStringLiteral("缺少字段%1（每个字段须有一行“字段=名称,位置”，位置为0至%2）")
               .arg(lacking.join(u'、'))
               .arg(fieldCount - 1));
}

QString StdInterfaceSectionCheck::RequireDataFile() const {
    const QString name = GetIniValue(m_section, QStringLiteral("文件名"), 0).trimmed();
    if (name.isEmpty()) Refuse(QStringLiteral("没有文件名"));
    RequireFile(name);
    return QDir(m_folder).filePath(name);
}

void StdInterfaceSectionCheck::RequireFile(const QString& name) const {
    if (!StdInterfaceFolderFile(m_folder, name).isEmpty()) return;
    const QFileInfo file(QDir(m_folder).filePath(name));
    Refuse(file.isDir() ? QStringLiteral("所指的数据文件“%1”是文件夹，不是文件").arg(name)
                        : QStringLiteral("所指的数据文件“%1”不存在").arg(name));
}

void StdInterfaceSectionCheck::Refuse(const QString& lack) const {
    throw StdInterfaceFault(
        QStringLiteral("格式文件“%1”中[%2]部分%3，不能导入！")
            .arg(QDir(m_folder).filePath(QString::fromUtf16(kStdInterfaceIndexName)), m_name,
                 lack));
}
