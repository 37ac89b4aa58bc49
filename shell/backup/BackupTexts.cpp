/*
 * Puts together the fixed and filled-in paragraphs shown during backup and restore. The functions
 * keep no state: sizes, paths and archive fields come in as arguments, with BackupKilobytes giving
 * the size in the text form that the tips take.
 */
#include "shell/backup/BackupTexts.h"

#include <QFileInfo>

#include "core/files/DatabaseArchive.h"
#include "core/text/NumberFormat.h"

namespace {

// What "%4s" of an empty text gives.
const QString kIndent = QStringLiteral("    ");

}  // namespace

QString BackupKilobytes(const QString& path) {
    const QFileInfo info(path);
    // Integer division drops the remainder: 2560 bytes give 2, 1023 give 0. A folder counts as 0
    // too.
    const qint64 kilobytes = info.isFile() ? info.size() / 1024 : 0;
    return FormatNumber(double(kilobytes), 0, 0, 0);
}

QString UnloadFirstTip() {
    return kIndent +
           QStringLiteral("备份数据前应当先从数据库中卸出数据，请按“卸出数据”按扭卸出数据。");
}

QString ChooseFolderTip() {
    return kIndent + QStringLiteral(
                         "恢复数据前应当先从存储介质中选择备份文件，请按“浏览”按扭"
                         "选择备份文件所处的位置（即所处的文件夹）。");
}

QString UnloadedTip(const QString& kilobytes, const QString& unloadPath, const QString& medium) {
    // Each arg() binds to its own literal before the pieces are joined, so every piece can use %1
    // again, and a path or medium that itself contains "%1" is left as it is.
    return kIndent + QStringLiteral("已成功地卸出数据！\r\n") + kIndent +
           QStringLiteral("备份件长度为：%1千字节。\r\n").arg(kilobytes) + kIndent +
           QStringLiteral("准备好备份介质，系统为您默认“%1”，").arg(medium) +
           QStringLiteral("若不是默认备份介质，请按“浏览”按扭找出您的备份文件存放位置。") +
           QStringLiteral("然后请按“拷贝”按扭拷贝备份文件。\r\n") + kIndent +
           QStringLiteral("此时您也可以使用其它备份工具将文件“%1”拷贝到您的介质上")
               .arg(unloadPath) +
           QStringLiteral("(如光盘刻录程序)，若这样，现在您即可退出！");
}

QString CopiedTip() {
    return kIndent + QStringLiteral(
                         "备份成功，若还想拷贝一个备件，请更换存储介质(或位置)后，"
                         "再按“拷贝”按扭拷贝！");
}

QString ArchiveHeaderTip(const CDatabaseArchive& archive, const QString& kilobytes) {
    // The archive is const and remove() edits in place, so the TAB is taken out of a copy: "5\t日"
    // becomes "5日".
    return kIndent + QStringLiteral("这是一个可用备份件：\r\n") + kIndent +
           QStringLiteral("备份件长度为：%1千字节。\r\n").arg(kilobytes) + kIndent +
           QStringLiteral("原始数据文件名：%1\r\n").arg(archive.m_databaseName) + kIndent +
           QStringLiteral("数据文件的主体：%1\r\n").arg(archive.m_unitName) + kIndent +
           QStringLiteral("原备份人：%1\r\n").arg(archive.m_operatorText) + kIndent +
           QStringLiteral("备份时间：%1\r\n").arg(QString(archive.m_backupTime).remove(u'\t')) +
           kIndent + QStringLiteral("请按“恢复数据”按扭即可将所选备份件中的数据") +
           QStringLiteral("替换您当前年度文件中的数据！");
}
