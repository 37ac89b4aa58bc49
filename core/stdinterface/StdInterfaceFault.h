#pragma once
// The refusal of a standard-interface import: a data file holding a line that cannot be taken as
// it stands. The message names the file, the line and the field, so that the user can mend the
// file; the import throws it before the open year data file is touched.
//
//   throw StdInterfaceFault(QStringLiteral("凭证.txt"), 3, QStringLiteral("借方金额"),
//                           QStringLiteral("不是有效的金额"), QStringLiteral("1,234.00"));
//
// gives "标准接口文件“凭证.txt”第3行的字段“借方金额”不是有效的金额，不能导入！\n该字段为：
// 1,234.00".

#include <QString>

class StdInterfaceFault {
public:
    // The value is shown when not empty, cut to its first 60 characters.
    StdInterfaceFault(const QString& file, int line, const QString& field, const QString& problem,
                      const QString& value = QString());
    // A refusal that is not about one field (the message as given).
    explicit StdInterfaceFault(const QString& message) : m_message(message) {}

    const QString& Message() const { return m_message; }

private:
    QString m_message;
};
