#pragma once
// CDatabaseArchive: a whole database as one archive file, and a database rebuilt from one. The
// backup of a year data file, the report exchange file and the form-structure file all use this
// format, which other copies of the program read byte for byte:
//
//   counted text  marker: the 9 bytes 02 03 06 04 08 1B 15 10 07
//   counted text  database name (full path of the archived file)
//   int32         product number
//   int32         year of the open year data file
//   counted text  unit name
//   counted text  operator text, "name(number)"
//   counted text  backup time, "%d年%d月%d\t日%d时%d分"
//   int32         number of table blocks
//   per table:    counted text "Name(longs,doubles,texts)", int32 column count, int32 long,
//                 double and text counts, int32 row count, then per row the longs (int32), the
//                 doubles (IEEE-754) and the texts (counted GBK texts)
//
// (platform::io::ArchiveWriter and ArchiveReader give the counted texts and the little-endian
// numbers.) Tables come SysTab, SysCsTab, QvReportSQL first, then the others in creation order.
//
// Reading never touches the target database until the rebuilt one is complete: the rows go into
// a new file beside the target (its name followed by ".restoring"), which is closed whole, read
// back and checked without anything written to it, and only then renamed over the target
// (core/files/BuiltDatabaseFile.h). A truncated, damaged or foreign archive, a refused row the
// user does not want to skip, a failed check, or an engine or disk failure (told with its cause)
// leave the target file exactly as it was and its database object open. Once the target's file has
// been replaced (or the replacement was tried) the target database object is closed: the engine
// cannot keep a file open that is replaced under it, so the owner opens the path again (for the
// year data file: CDataFileSession::Open).
//
// A backup ends with a checksum of everything before it (core/files/ArchiveChecksum.h), which a
// reader counting the table blocks never reaches; a rebuild refuses an archive that does not match
// it before it builds anything, and reads an archive without one as before.
//
// Doubles are restored exactly: values are bound to the insert, never formatted into it.

#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace platform::db {
class Database;
}

namespace platform::io {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform::io

class CDatabaseArchive {
public:
    // The read modes.
    enum Mode {
        kMarkerTest = 0,        // at most 15 bytes: does the marker occur in them
        kHeaderRead = 1,        // the header with the product and year checks, into the members
        kCheckedRestore = 2,    // checks, table-count question, rebuild
        kUncheckedRestore = 3,  // rebuild without checks
    };

    // Called with the rebuilt database, open for reading alone, before it replaces the target;
    // FALSE keeps the target.
    using RebuildCheck = std::function<bool(platform::db::Database& rebuilt)>;

    // The database stays open and is not owned; null leaves it unset. The header members start
    // empty: the owner fills them with the environment of the open year data file.
    explicit CDatabaseArchive(platform::db::Database* database = nullptr);
    virtual ~CDatabaseArchive();
    CDatabaseArchive(const CDatabaseArchive&) = delete;
    CDatabaseArchive& operator=(const CDatabaseArchive&) = delete;

    // The 9 marker bytes as a text.
    static QString ArchiveMarker();
    // The name beside the target under which a restore builds the new file.
    static QString RebuildPath(const QString& targetPath);

    // The tables to archive, in archive order.
    QStringList ListTables();

    // The header and every table. FALSE (after a stop message) for a header text GBK cannot hold
    // (the data file's path, the unit name, the operator) and at the first table that cannot be
    // archived. The writer's errors (ArchiveException) pass to the caller.
    bool WriteArchive(platform::io::ArchiveWriter& archive);
    // One table block; FALSE without a message when the table does not exist, with a stop
    // message when it has no columns, a column that cannot be archived, or rows that cannot be
    // read.
    bool WriteTable(const QString& table, platform::io::ArchiveWriter& archive);

    // Reads the archive in one of the modes. FALSE for an empty file, another marker, and in
    // modes 1 and 2 another product number or year (all without a message), for a table-count
    // question answered No, for an archive in modes 2 and 3 whose checksum does not match what it
    // holds, and for a rebuild that did not complete (both with their message). A
    // truncated or malformed archive (bytes after the last table, values archived as another
    // kind than their column's) throws platform::io::ArchiveException; the target is then
    // untouched and nothing of the rebuild remains.
    bool ReadArchive(int mode, QIODevice& device);

    void SetRebuildCheck(RebuildCheck check) { m_rebuildCheck = std::move(check); }

    QString m_marker;
    // After a read: the marker found, empty when the file holds none (no archive at all).
    QString m_markerRead;
    QString m_databaseName;
    qint32 m_productNo = 0;
    qint32 m_year = 0;
    QString m_unitName;
    QString m_operatorText;
    QString m_backupTime;
    platform::db::Database* m_database = nullptr;

protected:
    // Creates the full table schema (no rows) in a new database being rebuilt.
    virtual void CreateSchema(platform::db::Database& database) = 0;

    // The row's text column in a bookkeeper's words ("03月的0001号凭证第2行的摘要"), for the
    // message of a text the backup cannot write; `value` gives any column of the row as text.
    // Empty when the owner has no words for it: the message then names table, row and column.
    using ColumnValue = std::function<QString(const QString& column)>;
    virtual QString DescribeText(const QString& table, const QString& column,
                                 const ColumnValue& value);

private:
    bool ReadHeader(int mode, QIODevice& device, platform::io::ArchiveReader& archive);
    bool Rebuild(platform::io::ArchiveReader& archive, QIODevice& device, qint32 tableCount);
    bool ReadTable(platform::io::ArchiveReader& archive, platform::db::Database& rebuilt);

    RebuildCheck m_rebuildCheck;
    // Where the tables of the archive being rebuilt end (before its checksum); -1 at the end of
    // the device.
    qint64 m_dataEnd = -1;
};
