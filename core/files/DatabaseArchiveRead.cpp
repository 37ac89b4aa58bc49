// Reading an archive: the marker test, the header with its checks, and the rebuild of the target
// database beside it.

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/files/ArchiveChecksum.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/DatabaseArchive.h"
#include "core/system/MessageSink.h"
#include "core/text/TrimBrokenDbcsTail.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveReader.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::EngineErrorText;
using platform::io::ArchiveException;
using platform::io::ArchiveReader;

namespace {

constexpr qint64 kMarkerTestBytes = 15;

[[noreturn]] void Malformed() {
    throw ArchiveException(ArchiveException::Kind::BadLength, "archive: malformed table block");
}

// A table or column name as the writer produces it: letters, digits and "_" only, so that it can
// stand in an SQL text without harm.
bool IsName(QStringView name) {
    if (name.isEmpty()) return false;
    for (QChar ch : name)
        if (ch != u'_' && !ch.isLetterOrNumber()) return false;
    return true;
}

// "Name(a,b,c)" into the table name and its columns; FALSE for anything else.
bool ParseTableHeading(const QString& heading, QString& table, QStringList& columns) {
    const qsizetype open = heading.indexOf(u'(');
    if (open <= 0 || !heading.endsWith(u')')) return false;
    table = heading.left(open);
    if (!IsName(table)) return false;
    columns = heading.mid(open + 1, heading.size() - open - 2).split(u',');
    for (const QString& column : columns)
        if (!IsName(column)) return false;
    return true;
}

// Whether every archived column that the rebuilt table has is of the kind its values are
// archived as: the longs, then the doubles, then the texts of the heading. Columns and tables the
// new schema lacks are the engine's to refuse, row by row.
bool KindsMatch(Database& rebuilt, const QString& table, const QStringList& columns,
                qint32 longCount, qint32 doubleCount) {
    if (!rebuilt.HasTable(table)) return true;
    const std::vector<platform::db::ColumnDef> definition = rebuilt.Columns(table);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const auto column =
            std::find_if(definition.begin(), definition.end(), [&](const auto& defined) {
                return defined.name.compare(columns[i], Qt::CaseInsensitive) == 0;
            });
        if (column == definition.end()) continue;
        using platform::db::ColumnKind;
        const bool matches =
            i < longCount ? column->kind == ColumnKind::Integer || column->kind == ColumnKind::Long
            : i < longCount + doubleCount ? column->kind == ColumnKind::Double
                                          : column->kind == ColumnKind::Text;
        if (!matches) return false;
    }
    return true;
}

// One archived row.
struct ArchiveRow {
    std::vector<qint32> longs;
    std::vector<double> doubles;
    QStringList texts;

    void Read(ArchiveReader& archive, qint32 longCount, qint32 doubleCount, qint32 textCount) {
        longs.clear();
        doubles.clear();
        texts.clear();
        for (qint32 i = 0; i < longCount; ++i) longs.push_back(archive.ReadInt32());
        for (qint32 i = 0; i < doubleCount; ++i) doubles.push_back(archive.ReadDouble());
        for (qint32 i = 0; i < textCount; ++i) texts << TrimBrokenDbcsTail(archive.ReadText());
    }

    // The row as an insert statement, for the question about a refused row.
    QString Statement(const QString& head) const {
        QStringList values;
        for (qint32 value : longs) values << QString::number(value);
        for (double value : doubles) values << platform::db::FormatDouble(value);
        for (const QString& text : texts) values << u'\'' + platform::db::QuoteText(text) + u'\'';
        return head + values.join(u',') + u')';
    }
};

// The insert of one table's rows with every value bound, so that doubles arrive exactly and
// texts with their quotes. A table or column the database lacks leaves the statement unprepared,
// and every row is then refused, as the engine refuses a statement it cannot run.
class BoundInsert {
public:
    BoundInsert(Database& database, const QString& table, const QStringList& columns)
        : m_database(database) {
        QStringList quoted;
        for (const QString& column : columns) quoted << platform::db::QuoteName(column);
        const QString sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                .arg(platform::db::QuoteName(table), quoted.join(u','),
                                     QStringList(columns.size(), QStringLiteral("?")).join(u','));
        try {
            m_statement.emplace(database, sql);
        } catch (const DbException&) {
            m_statement.reset();
        }
    }

    bool Insert(const ArchiveRow& row) {
        if (!m_statement) return false;
        int index = 1;
        try {
            for (qint32 value : row.longs) m_statement->BindLong(index++, value);
            for (double value : row.doubles) m_statement->BindDouble(index++, value);
            for (const QString& text : row.texts) m_statement->BindText(index++, text);
            m_statement->Execute();
        } catch (const DbException& error) {
            m_statement->Reset();
            m_fault = error;
            return false;
        }
        return true;
    }

    // The failure of the last refused row when it was the file's, not the row's: the engine
    // ended the rebuild's transaction itself, or the disk failed (full, an I/O error). Nothing
    // more can be inserted then.
    std::optional<DbException> FileFault() const {
        if (!m_fault) return std::nullopt;
        const platform::db::DbError kind = m_fault->Kind();
        if (m_database.TransDepth() == 0 || kind == platform::db::DbError::DiskFull ||
            kind == platform::db::DbError::IoError)
            return m_fault;
        return std::nullopt;
    }

private:
    Database& m_database;
    std::optional<platform::db::PreparedStatement> m_statement;
    std::optional<DbException> m_fault;
};

// The message of a rebuild the engine or the disk failed, with its cause.
QString CreationFailed(const DbException& error) {
    return QStringLiteral("创建当前年度数据文件失败！\n") + EngineErrorText(error);
}

// Removes the rebuild's file and its journal when it is left behind by a failure or an earlier
// run that was killed; the target never depends on them.
struct RebuildFilesGuard {
    QString path;
    ~RebuildFilesGuard() { RemoveBuiltFile(path); }
};

}  // namespace

bool CDatabaseArchive::ReadArchive(int mode, QIODevice& device) {
    if (mode == kMarkerTest) {
        QByteArray bytes = device.read(kMarkerTestBytes);
        if (bytes.size() < m_marker.size()) return false;
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0) bytes.truncate(zero);
        return bytes.contains(m_marker.toLatin1());
    }
    if (mode < kHeaderRead || mode > kUncheckedRestore) return false;
    m_markerRead.clear();
    if (device.atEnd() || (mode != kHeaderRead && !m_database)) return false;

    ArchiveReader archive(device);
    if (!ReadHeader(mode, device, archive)) return false;
    if (mode == kHeaderRead) return true;

    // A rebuild reads the archive whole first: one that is not what its backup wrote is refused
    // before anything is built from it.
    m_dataEnd = -1;
    if (!device.isSequential()) {
        const qint64 tablesStart = device.pos();
        const ArchiveChecksum checksum = CheckArchiveChecksum(device, m_dataEnd);
        device.seek(tablesStart);
        if (checksum == ArchiveChecksum::Differs) {
            StopMessage(
                QStringLiteral("文件已损坏：其中的数据与备份时记下的校验和不符，不能用它"
                               "恢复数据！"));
            return false;
        }
    }

    const qint32 tableCount = archive.ReadInt32();
    if (mode == kCheckedRestore && tableCount != m_database->TableNames().size() &&
        !AskMessage(QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？")))
        return false;
    return Rebuild(archive, device, tableCount);
}

bool CDatabaseArchive::ReadHeader(int mode, QIODevice& device, ArchiveReader& archive) {
    const bool checked = mode == kHeaderRead || mode == kCheckedRestore;
    // A file that does not start with a counted text of the marker's length (or a longer prefix
    // form) holds no marker: it is refused without reading what its first byte announces.
    const QByteArray first = device.peek(1);
    if (first.isEmpty() || (uchar(first[0]) != m_marker.size() && uchar(first[0]) != 0xFF))
        return false;
    const QString marker = archive.ReadText();
    if (marker != m_marker) return false;
    m_markerRead = marker;
    const QString databaseName = archive.ReadText();
    const qint32 productNo = archive.ReadInt32();
    if (checked && productNo != m_productNo) return false;
    const qint32 year = archive.ReadInt32();
    if (checked && year != m_year) return false;
    m_unitName = archive.ReadText();
    m_operatorText = archive.ReadText();
    m_backupTime = archive.ReadText();
    m_databaseName = databaseName;
    m_productNo = productNo;
    m_year = year;
    return true;
}

bool CDatabaseArchive::Rebuild(ArchiveReader& archive, QIODevice& device, qint32 tableCount) {
    const QString target = m_database->Name();
    const RebuildFilesGuard cleanup{RebuildPath(target)};
    RemoveBuiltFile(cleanup.path);

    std::unique_ptr<Database> rebuilt;
    try {
        rebuilt = Database::Create(cleanup.path);
        CreateSchema(*rebuilt);
        // One transaction: fast, and a failure leaves no half-inserted table to look at.
        rebuilt->BeginTrans();
    } catch (const DbException& error) {
        StopMessage(CreationFailed(error));
        return false;
    }
    for (qint32 i = 0; i < tableCount; ++i)
        if (!ReadTable(archive, *rebuilt)) return false;
    // The archive ends with its last table: bytes after it mean a count in it was wrong (a row
    // count that was lowered leaves the rows after it unread), so nothing of it can be trusted.
    if (m_dataEnd < 0 ? !device.atEnd() : device.pos() != m_dataEnd) Malformed();

    // The rebuilt file is closed whole on its own and read back without writing: the checks
    // below and the target's name see what stands in the file, nothing a journal still holds.
    std::unique_ptr<Database> whole;
    try {
        rebuilt->CommitTrans();
        rebuilt->CloseBuiltFile();
        whole = OpenWholeBuiltFile(cleanup.path);
    } catch (const DbException& error) {
        StopMessage(CreationFailed(error));
        return false;
    }
    try {
        if (m_rebuildCheck && !m_rebuildCheck(*whole)) return false;
    } catch (const DbException&) {
        return false;
    }
    whole.reset();

    // The engine must let go of the target's file before another file takes its name.
    m_database->Close();
    try {
        ReplaceByBuiltFile(cleanup.path, target);
    } catch (const DbException& error) {
        StopMessage(QStringLiteral("删除当前数据文件失败！\n") + EngineErrorText(error));
        return false;
    }
    return true;
}

bool CDatabaseArchive::ReadTable(ArchiveReader& archive, Database& rebuilt) {
    const QString heading = archive.ReadText();
    QString table;
    QStringList columns;
    if (!ParseTableHeading(heading, table, columns)) Malformed();
    archive.ReadInt32();  // the column count; the three counts below say it again
    const qint32 longCount = archive.ReadInt32();
    const qint32 doubleCount = archive.ReadInt32();
    const qint32 textCount = archive.ReadInt32();
    const qint32 rowCount = archive.ReadInt32();
    if (longCount < 0 || doubleCount < 0 || textCount < 0 ||
        qint64(longCount) + doubleCount + textCount != columns.size())
        Malformed();

    if (!KindsMatch(rebuilt, table, columns, longCount, doubleCount)) Malformed();

    const QString head = QStringLiteral("Insert Into ") + heading + QStringLiteral("Values(");
    BoundInsert insert(rebuilt, table, columns);
    ArchiveRow row;
    for (qint32 i = 0; i < rowCount; ++i) {
        row.Read(archive, longCount, doubleCount, textCount);
        if (insert.Insert(row)) continue;
        if (const std::optional<DbException> fault = insert.FileFault()) {
            StopMessage(CreationFailed(*fault));
            return false;
        }
        if (!AskMessage(
                QStringLiteral("执行下列语句出错：\n%1\n\t继续吗？").arg(row.Statement(head))))
            return false;
    }
    return true;
}
