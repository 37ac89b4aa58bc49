#pragma once
// What the user is told when a text field refuses a character the year file's backup cannot hold
// (GBK), as the tests of every way into such a field expect it.

#include <QString>

inline QString GbkRefusal(const char* character) {
    return QStringLiteral(
               "字符“%1”不能用GBK编码表示，数据文件的备份无法保存它，不能输入！"
               "\n请改用其他字符。")
        .arg(QString::fromUtf8(character));
}
