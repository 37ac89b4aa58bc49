#pragma once
// CQvMDBBak: the backup archive of the application (see core/DatabaseArchive.h for the format).
// Built on a database, it carries the environment of the open year data file: the product
// number, the year, the unit name, the operator and the time of construction; a rebuild creates
// the application's full table schema (CSystemApp::CreateDataFileTables).
//
//   CQvMDBBak archive(GetDataFileDatabase());
//   archive.SaveToFile(path);                   // the whole file as an archive
//   archive.UnloadDataFile();                    // the same into "2007.kvd.bak"
//   CQvMDBBak::CopyUnloaded(unloaded, target);   // that onto the medium
//   archive.RestoreFromFile(path, 1);            // the header into the members
//
// Errors of the files are reported in the program's message box and give FALSE.

#include "core/files/DatabaseArchive.h"

class CQvMDBBak : public CDatabaseArchive {
public:
    // The database stays unset.
    CQvMDBBak();
    explicit CQvMDBBak(platform::db::Database* database);

    enum Checksum { kNoChecksum, kWithChecksum };

    // Writes the archive under a temporary name beside the path and renames it to the path only
    // when complete: a failed backup leaves no archive behind and an older one at the path as it
    // was. A backup of a year data file ends with the checksum of what it holds; the files other
    // installations read (report exchange, form structures) end with their last table, as every
    // reader of the format expects. "无效的文件名。" when the file cannot be made,
    // "目的磁盘驱动器已满。" or "保存文档失败。" when writing fails.
    bool SaveToFile(const QString& path, Checksum checksum = kNoChecksum);
    // The first step of a backup: the year data file saved, with its checksum, into the archive
    // beside it (UnloadArchivePath) from which the backup copies. While it is written this
    // program holds the archive's building lock (BuildingLock), so that another program's login,
    // which clears what killed backups left, leaves it alone.
    bool UnloadDataFile();
    // The second step: the unloaded archive copied whole over the target the user chose
    // (CopyFileReplacing). Where the copy has a name of its own beside the target while it is
    // written ("<target>.<hex>.part": a file system without unnamed files, a system without
    // /proc), a copy killed there leaves it; such files go first, once no program writes the
    // target (RemoveDeadReplacingFiles), and this program holds the target's building lock while
    // it copies, so that the copy of another program's backup to the same target stays. FALSE,
    // without a message, when the copy failed; no lock is held afterwards.
    static bool CopyUnloaded(const QString& unloaded, const QString& target);
    // Reads the archive in one of the modes (CDatabaseArchive::Mode). A missing file, one that
    // cannot be read and a truncated or malformed archive are reported ("无法找到该文件。...",
    // "打开文档失败。", "非预期的文件格式。") and give FALSE; an empty file is FALSE in every mode.
    bool RestoreFromFile(const QString& path, int mode);

protected:
    void CreateSchema(platform::db::Database& database) override;
    // The words of the module whose table it is (CQvDataType::DescribeText).
    QString DescribeText(const QString& table, const QString& column,
                         const ColumnValue& value) override;
};
