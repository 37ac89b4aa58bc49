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
// The medium is the folder proposed for the copy (the default medium stands for the floppy drive
// the system once proposed).
QString UnloadedTip(const QString& kilobytes, const QString& unloadPath, const QString& medium);
QString CopiedTip();
// The header of a usable archive as its header read left it in the members. The archive's backup
// time holds a TAB before "日" (the file format keeps it); it is shown without.
QString ArchiveHeaderTip(const CDatabaseArchive& archive, const QString& kilobytes);
