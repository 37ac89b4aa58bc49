/*
 * Builds the message of a refusal that concerns one field, adding the offending value on a line of
 * its own when there is one.
 */
#include "core/stdinterface/StdInterfaceFault.h"

namespace {

constexpr qsizetype kShownValueLength = 60;

}  // namespace

StdInterfaceFault::StdInterfaceFault(const QString& file, int line, const QString& field,
                                     const QString& problem, const QString& value)
    : m_message(QStringLiteral("标准接口文件“%1”第%2行的字段“%3”%4，不能导入！")
                    .arg(file, QString::number(line), field, problem)) {
    if (value.isEmpty()) return;
    m_message += QStringLiteral("\n该字段为：");
    // A value of 61 characters shows 60 and the ellipsis.
    m_message += value.size() > kShownValueLength ? value.left(kShownValueLength) + u'…' : value;
}
