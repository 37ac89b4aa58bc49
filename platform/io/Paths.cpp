/*
 * Works out where the program's files lie, asking Qt and the file system afresh at each call.
 */
#include "platform/io/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform::io {
namespace {

const QString kParameterFileName = QStringLiteral("kavo.PST");

QString UserDataDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace

QString NormalizePath(const QString& path) {
    // Works on a copy, since replace changes the string in place.
    return QString(path).replace(u'\\', u'/');
}

QString DataRoot() {
    return QDir::homePath() + QStringLiteral("/Qelmar数据");
}

QString ProgramDir() {
    return QCoreApplication::applicationDirPath();
}

QString ParameterDatabasePath(const QString& programDir) {
    // The folder's write permission decides, not the file's: a kavo.PST already beside the program
    // is passed over when the folder is read-only.
    const QFileInfo dir(programDir);
    if (dir.isDir() && dir.isWritable()) return QDir(programDir).filePath(kParameterFileName);
    return QDir(UserDataDir()).filePath(kParameterFileName);
}

QString ParameterDatabasePath() {
    return ParameterDatabasePath(ProgramDir());
}

QStringList PictureFolders() {
    return {ProgramDir(), UserDataDir()};
}

}  // namespace platform::io
