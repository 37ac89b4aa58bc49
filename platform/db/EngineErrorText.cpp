/*
 * Puts database failures into words for the user: a sentence chosen by kind, then the engine's own
 * message. DbException::UserText is defined here on top of the same function, so both give
 * identical text. For a failed change, the read-back adds whether the file now holds it.
 */
#include "platform/db/EngineErrorText.h"

namespace platform::db {

QString EngineErrorSentence(DbError kind) {
    // There is no default label, so a compiler can warn when a new DbError has no case; Other
    // leaves the switch for the general sentence at the end.
    switch (kind) {
        case DbError::Syntax:
            return QStringLiteral("SQL语句有语法错误，不能执行。");
        case DbError::NoSuchTable:
            return QStringLiteral("SQL语句中的数据表不存在。");
        case DbError::NoSuchColumn:
            return QStringLiteral("SQL语句中的字段不存在。");
        case DbError::RefusedValue:
            return QStringLiteral(
                "数据不符合字段的要求（文字超过字段宽度、数据重复或类型不符），"
                "没有被接受。");
        case DbError::NotAllowed:
            return QStringLiteral(
                "SQL语言数据维护只能处理当前数据文件中的数据：不能附加、分离或"
                "压缩数据文件，不能改变数据文件的设置，不能加载扩展，也不能自行"
                "开始或结束事务。");
        case DbError::Busy:
            return QStringLiteral("数据文件正被其他程序使用，请稍后再试。");
        case DbError::ReadOnly:
            return QStringLiteral("数据文件是只读的，不能修改。");
        case DbError::Replaced:
            return QStringLiteral(
                "数据文件已被其他程序替换或删除，修改没有写入。"
                "请关闭后重新打开数据文件。");
        case DbError::DiskFull:
            return QStringLiteral("磁盘空间不够！");
        case DbError::Damaged:
            return QStringLiteral("数据文件已损坏。");
        case DbError::CannotOpen:
            return QStringLiteral("不能打开数据文件。");
        case DbError::IoError:
            return QStringLiteral("读写数据文件时出错。");
        case DbError::Other:
            break;
    }
    return QStringLiteral("数据库操作失败。");
}

QString EngineErrorText(const DbException& error) {
    return EngineErrorSentence(error.Kind()) + u'\n' + error.Message();
}

QString DbException::UserText() const {
    return EngineErrorText(*this);
}

FailedChange ReadBackFailedChange(const DbException& error, const std::function<bool()>& isStored) {
    FailedChange result;
    QString holds;
    // Only a fault of the disk can come after the commit went through; any other refusal left
    // the file as it was (and a change of another file may look like one already made).
    const DbError kind = error.Kind();
    const bool mayBeStored = kind == DbError::IoError || kind == DbError::DiskFull;
    try {
        // isStored runs only after a disk fault: for Busy the left side is false, the file is not
        // read, and the text says that nothing was saved.
        result.stored = mayBeStored && isStored();
        holds = result.stored ? QStringLiteral("数据文件中已经保存了这次修改，不必再做一次。")
                              : QStringLiteral("数据文件中没有保存这次修改。");
    } catch (const DbException&) {
        // The read itself failed, so stored keeps its initial false, which here means unknown;
        // only the text tells the two apart. Exceptions of types other than DbException pass on to
        // the caller.
        holds = QStringLiteral(
            "无法读出数据文件中现有的内容，请重新打开数据文件，"
            "查看这次修改是否已经保存后再做。");
    }
    result.text = EngineErrorText(error) + QStringLiteral("\n\n") + holds;
    return result;
}

}  // namespace platform::db
