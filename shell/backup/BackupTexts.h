#pragma once
// The tip texts of the backup and restore dialog (control 1058), one per step. Every paragraph
// starts with four blanks.

#include <QString>

class CDatabaseArchive;

// The file's length in kilobytes (fraction dropped) as the number formatter shows it: the empty
// text for a file below 1 KB or a missing one.
QString BackupKilobytes(const QString& path);

QString UnloadFirstTip();
QString ChooseFolderTip();
QString UnloadedTip(const QString& kilobytes, const QString& unloadPath);
QString CopiedTip();
// The header of a usable archive as its header read left it in the members.
QString ArchiveHeaderTip(const CDatabaseArchive& archive, const QString& kilobytes);
