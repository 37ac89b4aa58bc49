/*
 * Writes a database as one archive. WriteArchive takes a snapshot, checks the header texts, writes
 * the header and passes the names from ListTables one by one to WriteTable. There the columns are
 * sorted by kind into one order that the block's heading, the query and the row values share, so a
 * value's place in the row tells its column. The header members must be filled before WriteArchive
 * is called. A FALSE or an exception can come after bytes have gone out and then leaves an
 * incomplete archive in the device.
 */
#include "core/files/DatabaseArchive.h"

#include <algorithm>
#include <utility>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/data/TableCopy.h"
#include "core/system/MessageSink.h"
#include "core/text/TrimBrokenDbcsTail.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/io/ArchiveWriter.h"
#include "platform/io/Gbk.h"

using platform::db::ColumnKind;
using platform::db::Database;
using platform::db::DbException;

namespace {

// The columns of a table sorted into the three kinds an archive holds, each in definition order.
struct ArchiveColumns {
    QStringList longs;
    QStringList doubles;
    QStringList texts;

    // The order by kind, not by definition: a long A, a text B and a long C give "A,C,B".
    QString List() const { return (longs + doubles + texts).join(u','); }
};

// FALSE when a column is of a kind the archive cannot hold.
bool SortColumns(const std::vector<platform::db::ColumnDef>& definition, ArchiveColumns& columns) {
    for (const auto& column : definition) {
        switch (column.kind) {
            case ColumnKind::Integer:
            // Both integer kinds share one list, because WriteTable writes them alike as int32.
            case ColumnKind::Long:
                columns.longs << column.name;
                break;
            case ColumnKind::Double:
                columns.doubles << column.name;
                break;
            case ColumnKind::Text:
                columns.texts << column.name;
                break;
            default:
                // The caller learns this before the first byte of the table block is written; the
                // lists are then only partly filled.
                return false;
        }
    }
    return true;
}

// The current row's value of the column (any case) as text; empty for a column it lacks.
QString ColumnText(const QV_Dbset& rows, const ArchiveColumns& columns, const QString& column) {
    // An index in a name list is also the index in the row's value array, because WriteTable fills
    // the names of the query from these same lists. Another order there would put the wrong values
    // into the message.
    if (const qsizetype i = columns.longs.indexOf(column, Qt::CaseInsensitive); i >= 0)
        return QString::number(rows.m_longValues[int(i)]);
    if (const qsizetype i = columns.doubles.indexOf(column, Qt::CaseInsensitive); i >= 0)
        return QString::number(rows.m_doubleValues[int(i)]);
    if (const qsizetype i = columns.texts.indexOf(column, Qt::CaseInsensitive); i >= 0)
        return TrimBrokenDbcsTail(rows.m_textValues[int(i)]);
    return QString();
}

}  // namespace

// The marker is declared before m_markerRead in the class and so is already set when it is copied.
CDatabaseArchive::CDatabaseArchive(Database* database)
    : m_marker(ArchiveMarker()),
      m_markerRead(m_marker),
      m_databaseName(database ? database->Name() : QString()),
      m_database(database) {}

CDatabaseArchive::~CDatabaseArchive() = default;

QString CDatabaseArchive::ArchiveMarker() {
    static const char16_t bytes[] = {0x02, 0x03, 0x06, 0x04, 0x08, 0x1B, 0x15, 0x10, 0x07};
    // The length is passed because the array has no closing zero. Each value is below 0x80 and
    // takes one byte in GBK, which makes nine bytes.
    return QString::fromUtf16(bytes, std::size(bytes));
}

QString CDatabaseArchive::RebuildPath(const QString& targetPath) {
    return targetPath + QStringLiteral(".restoring");
}

QStringList CDatabaseArchive::ListTables() {
    if (!m_database) return {};
    QStringList tables = m_database->TableNames();
    // Each name found moves to the front, so the last of this list ends up first: "A, SysTab,
    // QvReportSQL" becomes "SysTab, QvReportSQL, A". A table that the database lacks is passed
    // over.
    for (const char* name : {"QvReportSQL", "SysCsTab", "SysTab"}) {
        const QString spelled = QString::fromLatin1(name);
        const auto at = std::find_if(tables.begin(), tables.end(), [&](const QString& table) {
            return table.compare(spelled, Qt::CaseInsensitive) == 0;
        });
        if (at == tables.end()) continue;
        // The erase comes before the prepend, which may move the list's elements and invalidate
        // the iterator. The name goes back in the spelling given here, whatever its case in the
        // database.
        tables.erase(at);
        tables.prepend(spelled);
    }
    return tables;
}

QString CDatabaseArchive::DescribeText(const QString&, const QString&, const ColumnValue&) {
    return QString();
}

bool CDatabaseArchive::WriteArchive(platform::io::ArchiveWriter& archive) {
    if (!m_database) return false;
    // One read transaction: every count matches the rows that follow it.
    platform::db::Transaction snapshot(*m_database);
    // The header's texts come from the year file's surroundings (its folder, the unit, the
    // operator): one that GBK cannot hold is named before a byte is written, not left to a
    // bare write failure.
    const std::pair<const char16_t*, const QString&> headerTexts[] = {
        {u"数据文件的路径", m_databaseName},
        {u"单位名称", m_unitName},
        {u"操作员", m_operatorText}};
    for (const auto& [what, text] : headerTexts) {
        if (platform::io::IsGbkText(text)) continue;
        StopMessage(QStringLiteral("%1“%2”中有GBK编码不能表示的字符，备份失败！")
                        .arg(QString::fromUtf16(what), text));
        return false;
    }
    const QStringList tables = ListTables();
    archive.WriteText(m_marker);
    archive.WriteText(m_databaseName);
    archive.WriteInt32(m_productNo);
    archive.WriteInt32(m_year);
    archive.WriteText(m_unitName);
    archive.WriteText(m_operatorText);
    archive.WriteText(m_backupTime);
    // The count stands before the blocks and must equal their number. That is why a table that
    // fails ends the whole archive below instead of being left out.
    archive.WriteInt32(qint32(tables.size()));
    for (const QString& table : tables)
        if (!WriteTable(table, archive)) return false;
    return true;
}

bool CDatabaseArchive::WriteTable(const QString& table, platform::io::ArchiveWriter& archive) {
    if (!m_database || !FindTableDef(*m_database, table)) return false;
    const auto definition = m_database->Columns(table);
    if (definition.empty()) {
        StopMessage(table + QStringLiteral("表中无表栏，备份失败！"));
        return false;
    }
    ArchiveColumns columns;
    if (!SortColumns(definition, columns)) {
        StopMessage(table + QStringLiteral("表中有无效的栏，备份失败！"));
        return false;
    }
    const QString list = columns.List();
    archive.WriteText(table + u'(' + list + u')');
    archive.WriteInt32(qint32(definition.size()));
    archive.WriteInt32(qint32(columns.longs.size()));
    archive.WriteInt32(qint32(columns.doubles.size()));
    archive.WriteInt32(qint32(columns.texts.size()));

    try {
        // The row count precedes the rows, and a reader relies on it to know where the block ends.
        // It matches them under the transaction of WriteArchive; a direct caller of WriteTable has
        // to hold one itself if others may write.
        archive.WriteInt32(
            QuerySingleLong(*m_database, QStringLiteral("Select COUNT(*) From %1").arg(table)));
        QV_Dbset rows(int(columns.longs.size()), int(columns.doubles.size()),
                      int(columns.texts.size()), *m_database);
        // The names follow the order of the query's list: with two longs, no doubles and one text,
        // m_textNames[0] is the third column selected.
        for (int i = 0; i < rows.m_nLongCount; ++i) rows.m_longNames[i] = columns.longs[i];
        for (int i = 0; i < rows.m_nDoubleCount; ++i) rows.m_doubleNames[i] = columns.doubles[i];
        for (int i = 0; i < rows.m_nTextCount; ++i) rows.m_textNames[i] = columns.texts[i];
        rows.Open(QStringLiteral("Select ") + list + QStringLiteral(" From ") + table);
        // The row number starts at 1 and serves only the message. It is the place in the query's
        // result, which has no ORDER BY.
        for (int row = 1; !rows.IsEOF(); rows.MoveNext(), ++row) {
            for (int i = 0; i < rows.m_nLongCount; ++i) archive.WriteInt32(rows.m_longValues[i]);
            for (int i = 0; i < rows.m_nDoubleCount; ++i)
                archive.WriteDouble(rows.m_doubleValues[i]);
            for (int i = 0; i < rows.m_nTextCount; ++i) {
                // The trimmed text is both tested and written, so the test covers exactly what
                // goes out.
                const QString text = TrimBrokenDbcsTail(rows.m_textValues[i]);
                // Found before a byte of it is written, so that the user learns which row to
                // mend (such a text can only have come in through the SQL window).
                const QString character = platform::io::FirstNonGbkCharacter(text);
                if (!character.isEmpty()) {
                    // The lambda reads the row the cursor stands on, so DescribeText can ask for
                    // other columns of the same row while it runs.
                    const QString where = DescribeText(
                        table, columns.texts[i],
                        [&](const QString& column) { return ColumnText(rows, columns, column); });
                    // The last arg call belongs to the second literal alone, so a percent sign in
                    // the description of the place is not taken for a placeholder.
                    StopMessage(
                        (where.isEmpty() ? QStringLiteral("%1表第%2行%3栏")
                                               .arg(table, QString::number(row), columns.texts[i])
                                         : where) +
                        QStringLiteral("的文字“%1”中有GBK编码不能表示的字符“%2”，备份失败！\n"
                                       "请在该处改用其他字符后再备份。")
                            .arg(text, character));
                    return false;
                }
                archive.WriteText(text);
            }
        }
    } catch (const DbException&) {
        // The count, the query or a later MoveNext can lead here, so some rows may already be in
        // the archive.
        StopMessage(table + QStringLiteral("表中的记录行无法打开，备份失败！"));
        return false;
    }
    return true;
}
