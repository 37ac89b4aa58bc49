#include "platform/db/Database.h"

#include <malloc.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/BusyTimeout.h"
#include "platform/db/ChangeWatch.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/DialectFunctions.h"
#include "platform/db/KeptJournalVfs.h"
#include "platform/db/PageCache.h"
#include "platform/db/RewriteCache.h"
#include "platform/db/SchemaCache.h"
#include "platform/db/SqlRewriter.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"

namespace platform::db {
namespace {

// Settings of every connection. The page cache starts small and grows with use (PageCache.h).
// Temporary tables and sorts stay in memory. Year files live
// in shared folders that several computers open at once, where SQLite's WAL mode is not safe (it
// needs shared memory on one machine): the rollback journal stays, with full syncs, so that a
// crash or a lost connection never leaves a half-written file. The schema read makes a file that
// is not a database fail now, not later.
constexpr char kConnectionSettings[] =
    "PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY; "
    "PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master";

// A connection that reads part of a table once (OpenReader) needs few pages at a time.
constexpr char kReaderCacheSize[] = "PRAGMA cache_size=-1024";

// A connection that writes keeps its journal file between transactions and empties it at a
// commit: making and deleting the file for every saved voucher cost the file system a directory
// change and a deletion each time, about a third of the time of a save. An empty journal is
// never played back, so it is as safe as a deleted one, and SQLite takes an empty journal for
// none at all when a statement starts reading: a journal kept with a cleared head instead made
// every statement open and read it, twice the system calls of a one-row lookup. The file layer
// keeps the journal open for the next transaction (KeptJournalVfs.h). The journal goes when the
// connection closes (below), and one that a killed program left goes with the next close.
constexpr char kWriterSettings[] = "PRAGMA journal_mode=TRUNCATE";
constexpr char kWriterMode[] = "truncate";
// A file another program switched to WAL mode and left so is switched back by the setting above,
// under the lock SQLite takes for it, after what the WAL holds is written into the file. One that
// another program still has open in WAL mode cannot be, and the program does not write in that
// mode (see kConnectionSettings): it is refused.
constexpr char kInWalMode[] =
    "年度数据文件正被其他程序以WAL方式打开，本程序不能以这种方式写入。请在其他程序关闭该文件后"
    "再打开。";
// Deleting mode again: SQLite removes the kept journal when no other connection is writing.
constexpr char kDropKeptJournal[] = "PRAGMA journal_mode=DELETE";

// The query planner's statistics (Statistics.h): gathered when the file is opened for the tables
// that have none, and when the connection closes for the tables it queried that have grown much.
// Each index is read at most this many entries deep and SQLite estimates the rest.
constexpr char kAnalysisLimit[] = "PRAGMA analysis_limit=1000";
constexpr char kOptimize[] = "PRAGMA optimize";

// The journal mode the pragma answers; empty when it fails.
QByteArray JournalMode(sqlite3* db, const char* pragma) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &statement, nullptr) != SQLITE_OK) return {};
    QByteArray mode;
    if (sqlite3_step(statement) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return mode;
}

// True for a statement that changes the schema: CREATE, DROP or ALTER, after blanks, comments
// and opening brackets.
bool ChangesSchema(QStringView sql) {
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql[i].isSpace() || sql[i] == u'(' || sql[i] == u';') {
            ++i;
        } else if (sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (sql.mid(i, 2) == u"/*") {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype j = i;
    while (j < n && sql[j].isLetter()) ++j;
    const QStringView word = sql.mid(i, j - i);
    return word.compare(u"create", Qt::CaseInsensitive) == 0 ||
           word.compare(u"drop", Qt::CaseInsensitive) == 0 ||
           word.compare(u"alter", Qt::CaseInsensitive) == 0;
}

}  // namespace

Database::Database(sqlite3* db, const QString& name)
    : db_(db),
      name_(name),
      schema_(std::make_unique<SchemaCache>(db)),
      rewrites_(std::make_unique<RewriteCache>(*schema_)),
      statements_(std::make_shared<StatementCache>(db)) {}

Database::~Database() {
    Close();
}

std::unique_ptr<Database> Database::Connect(const QString& path, int flags, int busyTimeoutMs,
                                            const QString& lookedUp) {
    const QString name = QFileInfo(path).absoluteFilePath();
    sqlite3* db = nullptr;
    // A connection is only ever used by one thread at a time, so it goes without the lock SQLite
    // would otherwise take and release around every call: a scan over the year's lines pays it
    // for every column of every row.
    const int rc =
        sqlite3_open_v2(QFile::encodeName(lookedUp.isEmpty() ? name : lookedUp).constData(), &db,
                        flags | SQLITE_OPEN_NOMUTEX, KeptJournalVfsName());
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbException(message + QStringLiteral(": ") + name, QString(), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    ChangeWatch::CountCommits(db);
    // No statement may corrupt the file on purpose: defensive mode refuses writable_schema,
    // journal_mode=OFF and writes to the engine's internal tables, whoever sends them.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    char* error = nullptr;
    const bool writes = (flags & SQLITE_OPEN_READWRITE) != 0;
    if (!RegisterDialect(db) ||
        sqlite3_exec(db, kConnectionSettings, nullptr, nullptr, &error) != SQLITE_OK ||
        (writes && JournalMode(db, kWriterSettings) != kWriterMode)) {
        QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        int code = sqlite3_extended_errcode(db);
        // Whether the file is in WAL mode is asked without waiting again for a file that was
        // busy: a busy file would otherwise cost the wait twice.
        sqlite3_busy_timeout(db, 0);
        if (writes && JournalMode(db, "PRAGMA journal_mode") == "wal") {
            message = QString::fromUtf8(kInWalMode);
            code = SQLITE_BUSY;
        }
        sqlite3_free(error);
        sqlite3_close_v2(db);
        throw DbException(message + QStringLiteral(": ") + name, QString(), code);
    }
    sqlite3_exec(db, kAnalysisLimit, nullptr, nullptr, nullptr);
    auto database = std::unique_ptr<Database>(new Database(db, name));
    database->busyTimeoutMs_ = busyTimeoutMs;
    database->pageCache_.Start(db);
    if (writes) {
        const QStringList tables = TablesWithoutStatistics(*database);
        if (!tables.isEmpty()) UpdateStatistics(*database, tables);
    }
    return database;
}

std::unique_ptr<Database> Database::Create(const QString& path) {
    const QFileInfo file(path);
    // A link under the name, even one that leads nowhere, is something there: the engine would
    // follow it and make or write the file it points to.
    struct stat found {};
    if (::lstat(QFile::encodeName(path).constData(), &found) == 0)
        throw DbException(QStringLiteral("Database already exists: ") + file.absoluteFilePath());
    // One planted after this look the engine refuses itself. It refuses a link anywhere in the
    // name it is given, and the folder may well be reached through one: it is given the folder
    // as the system resolves it.
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                   kBusyTimeoutMs, folder.isEmpty() ? QString() : folder + u'/' + file.fileName());
}

std::unique_ptr<Database> Database::Open(const QString& path, bool readOnly) {
    return Connect(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, kBusyTimeoutMs);
}

std::unique_ptr<Database> Database::OpenWaiting(const QString& path, int busyTimeoutMs) {
    return Connect(path, SQLITE_OPEN_READWRITE, busyTimeoutMs);
}

std::unique_ptr<Database> Database::OpenReader(const QString& path) {
    auto database = Connect(path, SQLITE_OPEN_READONLY, 0);
    sqlite3_exec(database->db_, kReaderCacheSize, nullptr, nullptr, nullptr);
    database->pageCache_.Fix();
    return database;
}

bool Database::WritersWaitForReaders() {
    if (!db_) return false;
    const QByteArray mode = JournalMode(db_, "PRAGMA main.journal_mode");
    return !mode.isEmpty() && mode != "wal";
}

bool Database::HoldsLock() const {
    return db_ && sqlite3_txn_state(db_, nullptr) != SQLITE_TXN_NONE;
}

void Database::Close() {
    if (!db_) return;
    ForgetStatements();
    // The kept journal goes when nothing uses it any more: what is not committed is rolled back
    // first, unless a recordset is still open (the connection then lives on with it, and the
    // next close of the file removes the journal). A journal another connection is writing
    // stays for that connection.
    if (sqlite3_db_readonly(db_, "main") == 0 && !sqlite3_next_stmt(db_, nullptr)) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Statistics of tables that have grown much; a busy file keeps the old ones.
        sqlite3_busy_timeout(db_, 0);
        sqlite3_exec(db_, kOptimize, nullptr, nullptr, nullptr);
        sqlite3_exec(db_, kDropKeptJournal, nullptr, nullptr, nullptr);
    }
    Release();
}

void Database::CloseBuiltFile() {
    if (!db_) return;
    ForgetStatements();
    if (!sqlite3_get_autocommit(db_) || sqlite3_next_stmt(db_, nullptr)) {
        Close();
        throw DbException(QStringLiteral("The file is still being written: ") + name_);
    }
    // The statistics the first connection to write the file would gather are written now, as
    // part of the build: opening the file in its place then writes nothing that could fail.
    try {
        const QStringList tables = TablesWithoutStatistics(*this);
        if (!tables.isEmpty()) GatherStatistics(*this, tables);
    } catch (const DbException&) {
        Release();
        throw;
    }
    if (JournalMode(db_, kDropKeptJournal) != "delete") {
        const DbException error(
            QString::fromUtf8(sqlite3_errmsg(db_)) + QStringLiteral(": ") + name_, QString(),
            sqlite3_extended_errcode(db_));
        Release();
        throw error;
    }
    Release();
    // SQLite removes the journal only as far as it can; an empty one is no journal to play back
    // and goes here, one with content would be played back into the file when it is opened.
    const QString journal = name_ + QStringLiteral("-journal");
    const QFileInfo left(journal);
    if (left.exists() && (left.size() != 0 || !QFile::remove(journal)))
        throw DbException(QStringLiteral("The journal stays beside the file: ") + journal,
                          QString(), SQLITE_IOERR_DELETE);
}

void Database::ForgetStatements() {
    // Idle statements go now; a recordset still open keeps its statement, and with it the
    // connection, until it is destroyed.
    statements_.reset();
    rewrites_.reset();
    schema_.reset();
}

void Database::Release() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
    // A grown page cache leaves 32 MB of pages between the heap's other blocks: given back to
    // the system, so that a session's memory does not keep what one long read took.
    if (pageCache_.Enlarged()) malloc_trim(0);
}

void Database::RequireOpen(const QString& sql) const {
    if (!db_) throw DbException(QStringLiteral("The database is closed."), sql);
}

std::shared_ptr<const RewriteResult> Database::Rewrite(const QString& sql, bool skipRefusedRows) {
    RequireOpen(sql);
    return rewrites_->Rewrite(sql, skipRefusedRows);
}

CachedStatement Database::Prepare(const RewriteResult& query, const QString& sql) {
    RequireOpen(sql);
    pageCache_.BeforeStatement(db_);
    return statements_->Acquire(query.sql, sql);
}

void Database::ThrowStepError(const QString& sql) {
    const DbException error(QString::fromUtf8(sqlite3_errmsg(db_)), sql,
                            sqlite3_extended_errcode(db_));
    // Some failures (a full disk, for one) end the whole transaction in SQLite, and with it any
    // change of the schema it made.
    if (depth_ > 0 && sqlite3_get_autocommit(db_)) {
        depth_ = 0;
        schema_->Invalidate();
        ClearCaches();
    }
    throw error;
}

void Database::ClearCaches() {
    if (rewrites_) rewrites_->Clear();
    if (statements_) statements_->Clear();
}

void Database::Execute(const QString& sql, int options) {
    const auto rewritten = Rewrite(sql, (options & FailOnError) == 0);
    const CachedStatement stmt = Prepare(*rewritten, sql);
    if (sqlite3_column_count(stmt.get()) > 0 && sqlite3_stmt_readonly(stmt.get()))
        throw DbException(QStringLiteral("Cannot execute a select query."), sql);
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) ThrowStepError(sql);
    // SQLite keeps the count of the last Insert, Update or Delete across other statements; a
    // table definition changes no rows.
    recordsAffected_ = sqlite3_total_changes64(db_) != changesBefore ? sqlite3_changes(db_) : 0;
    AfterRun(*rewritten);
}

void Database::AfterRun(const RewriteResult& query) {
    if (ChangesSchema(query.sql)) ClearCaches();
}

void Database::RunInternal(const char* sql) {
    RequireOpen(QString::fromLatin1(sql));
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        ThrowEngineError(db_, QString::fromLatin1(sql));
}

void Database::Attach(const QString& path, const QString& schema) {
    const QString sql = QStringLiteral("ATTACH DATABASE ? AS ") + schema;
    RequireOpen(sql);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray file = QFile::encodeName(path);
        sqlite3_bind_text(statement, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) ThrowEngineError(db_, sql);
    ClearCaches();
}

void Database::Detach(const QString& schema) {
    if (!db_) return;
    // Statements prepared while the file was attached may name it.
    ClearCaches();
    RunInternal(QByteArray("DETACH DATABASE " + schema.toUtf8()).constData());
}

void Database::SetBusyTimeout(int busyTimeoutMs) {
    busyTimeoutMs_ = busyTimeoutMs;
    if (db_) sqlite3_busy_timeout(db_, busyTimeoutMs);
}

void Database::BeginTrans() {
    // Several programs share a year file: a transaction that reads before it writes must hold
    // the write lock from its start, or another program can change what it read before its
    // write (and a deferred lock upgrade fails at once instead of waiting). A read-only
    // connection cannot take that lock and needs none.
    if (depth_ == 0 && db_ && sqlite3_db_readonly(db_, "main") == 0) {
        BeginImmediateTrans(busyTimeoutMs_);
        return;
    }
    if (depth_ == 0)
        RunInternal("BEGIN");
    else
        RunInternal(QStringLiteral("SAVEPOINT trans%1").arg(depth_).toLatin1().constData());
    ++depth_;
}

void Database::BeginImmediateTrans(int busyTimeoutMs) {
    if (depth_ > 0) {
        BeginTrans();
        return;
    }
    RequireOpen(QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    if (rc != SQLITE_OK) ThrowEngineError(db_, QStringLiteral("BEGIN IMMEDIATE"));
    ++depth_;
}

void Database::CommitTrans() {
    if (depth_ == 0)
        throw DbException(
            QStringLiteral("You tried to commit or rollback a transaction "
                           "without first beginning a transaction."));
    if (depth_ == 1)
        RunInternal("COMMIT");
    else
        RunInternal(QStringLiteral("RELEASE trans%1").arg(depth_ - 1).toLatin1().constData());
    --depth_;
}

void Database::Rollback() {
    if (depth_ == 0)
        throw DbException(
            QStringLiteral("You tried to commit or rollback a transaction "
                           "without first beginning a transaction."));
    --depth_;
    schema_->Invalidate();
    // A rolled-back change of the schema can bring back an old schema version number with
    // other tables behind it: nothing rewritten or prepared before is trusted.
    ClearCaches();
    if (depth_ == 0)
        RunInternal("ROLLBACK");
    else
        RunInternal(QStringLiteral("ROLLBACK TO trans%1; RELEASE trans%1")
                        .arg(depth_)
                        .toLatin1()
                        .constData());
}

QStringList Database::TableNames() {
    RequireOpen(QString());
    return schema_->TableNames();
}

bool Database::HasTable(const QString& table) {
    RequireOpen(QString());
    return schema_->HasTable(table);
}

std::vector<ColumnDef> Database::Columns(const QString& table) {
    RequireOpen(QString());
    const auto* columns = schema_->ColumnsOf(table);
    if (!columns) throw DbException(QStringLiteral("no such table: ") + table);
    return *columns;
}

void Database::AddColumn(const QString& table, const ColumnDef& column, const QString& defaultSql) {
    const QString type = TypeTextOf(column);
    if (type.isEmpty())
        throw DbException(QStringLiteral("Cannot add a column of this kind: ") + column.name);
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(QuoteName(table), QuoteName(column.name), type);
    if (!defaultSql.isEmpty()) sql += QStringLiteral(" DEFAULT ") + defaultSql;
    Execute(sql);
}

void Database::DropColumn(const QString& table, const QString& column) {
    Execute(
        QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QuoteName(table), QuoteName(column)));
}

void Database::UseBuildPageCache() {
    if (db_) pageCache_.Build(db_);
}

bool Database::IsIntact() {
    if (!db_) return false;
    const StatementHandle check = PrepareOwn(db_, QByteArrayLiteral("PRAGMA integrity_check"));
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    return answer && qstrcmp(answer, "ok") == 0;
}

void Database::CompactInto(const QString& path) {
    const QString sql = QStringLiteral("VACUUM INTO '%1'").arg(QuoteText(path));
    RequireOpen(sql);
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        ThrowEngineError(db_, sql);
}

}  // namespace platform::db
