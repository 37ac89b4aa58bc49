#pragma once
// Where the program keeps its files. Real paths use "/" and may hold Chinese; paths that come
// from the system's own texts may use "\" and meet the file system through NormalizePath.

#include <QString>
#include <QStringList>

namespace platform::io {

// "\" becomes "/"; nothing else changes.
QString NormalizePath(const QString& path);

// The data root: the folder "Qelmar数据" in the user's home folder (no trailing "/").
QString DataRoot();

// The folder of the running program (needs the application object).
QString ProgramDir();

// "kavo.PST" beside the program when that folder is writable, otherwise in the user's data folder
// (QStandardPaths::AppDataLocation). The folder is not created here.
QString ParameterDatabasePath();
// The same choice for a given program folder.
QString ParameterDatabasePath(const QString& programDir);

// The folders searched for background pictures: beside the program, then the user's data folder.
QStringList PictureFolders();

}  // namespace platform::io
