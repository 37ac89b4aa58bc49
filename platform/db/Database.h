#pragma once
// One open database file: a year data file, the parameter database, a log file or a business
// data file. SQL texts are written in the system's own dialect (iif, Val, Mid, Like with "*",
// text "+", "= NULL", indexes named like their tables); the layer translates them for SQLite.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/ColumnDef.h"
#include "platform/db/DbException.h"
#include "platform/db/PageCache.h"

struct sqlite3;

namespace platform::db {

class CachedStatement;
class RewriteCache;
class SchemaCache;
class StatementCache;
struct RewriteResult;

class Database {
public:
    // Execute options. FailOnError throws every refusal; without it a statement still throws
    // when it cannot run at all (syntax, missing table), but rows the engine refuses (a text
    // too long, a duplicate key) are skipped silently.
    static constexpr int FailOnError = 128;

    // A new, empty database file; throws when anything has the name (a link too) or the file
    // cannot be made.
    static std::unique_ptr<Database> Create(const QString& path);
    // An existing database file; throws when it is missing or not a database.
    static std::unique_ptr<Database> Open(const QString& path, bool readOnly = false);
    // An existing database file to write, whose statements, those of opening it included, wait at
    // most busyTimeoutMs for another program that holds it locked (SetBusyTimeout).
    static std::unique_ptr<Database> OpenWaiting(const QString& path, int busyTimeoutMs);
    // One more connection that reads a file, for reading part of a large table on another
    // thread while a connection of this program holds the file open for reading. It is
    // read-only, never waits for a busy file (a writer about to commit refuses it at once:
    // waiting would be waiting for the reading that holds that writer back), and keeps a small
    // page cache, since it reads each page once.
    static std::unique_ptr<Database> OpenReader(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Rolls back what is not committed and closes the file. Closing twice does nothing.
    void Close();
    // Closes a file this connection has made and written alone, to be moved into its place
    // afterwards: with the statistics that the first connection to open the file to write would
    // otherwise gather, without the other maintenance of Close, and with its journal removed, so
    // that the file stands whole on its own and opening it writes nothing. Throws DbException,
    // after closing, when something is still uncommitted, the statistics cannot be written or a
    // journal stays beside the file: the file may then need that journal and is not to be used.
    void CloseBuiltFile();
    bool IsOpen() const { return db_ != nullptr; }
    // The full path of the file.
    QString Name() const { return name_; }

    // Runs one statement that changes data or definitions (not a Select).
    void Execute(const QString& sql, int options = FailOnError);
    // Rows changed by the last Execute.
    int RecordsAffected() const { return recordsAffected_; }

    // How long the connection's statements wait, from now on, for another program that holds the
    // file locked before they fail as busy (DbError::Busy). A connection starts with the layer's
    // usual wait (the one given when it was opened waiting); a transaction begun with a wait of
    // its own comes back to this one.
    void SetBusyTimeout(int busyTimeoutMs);
    int BusyTimeout() const { return busyTimeoutMs_; }

    // Workspace transactions; nested ones become savepoints, so an inner roll-back undoes only
    // the inner work and an outer roll-back undoes everything. The outermost one takes the
    // file's write lock at once (as BeginImmediateTrans with the connection's wait) unless the
    // connection is read-only.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    int TransDepth() const { return depth_; }
    // A workspace transaction that takes the file's write lock at once, waiting at most
    // busyTimeoutMs for another connection to finish; throws DbException (SQLITE_BUSY) when the
    // file stays busy, and no transaction is then open. Inside an open transaction it is a
    // savepoint like BeginTrans. Ended by CommitTrans or Rollback.
    void BeginImmediateTrans(int busyTimeoutMs);

    // Another database file, reached by this connection's statements as "<schema>.<table>" until
    // Detach. A transaction that writes both files is committed in both or in neither, whatever
    // stops it on the way (the engine's commit of several files, through a journal of each that
    // it deletes once the commit is done). Not inside a transaction; the file must be there.
    // Throws DbException.
    //
    //   log.Attach(path, "held");  ...  "Delete From held.Rows" in a transaction  ...
    //   log.Detach("held");
    void Attach(const QString& path, const QString& schema);
    // Lets go of an attached file. Throws DbException inside a transaction.
    void Detach(const QString& schema);

    // Table definitions. Names are matched without regard to case.
    QStringList TableNames();  // user tables, in the order they were created
    bool HasTable(const QString& table);
    std::vector<ColumnDef> Columns(const QString& table);  // throws when the table is missing
    // Adds a column; defaultSql (an SQL constant such as "0" or "''", or empty for none) is
    // written into every existing row and used for rows inserted later.
    void AddColumn(const QString& table, const ColumnDef& column, const QString& defaultSql);
    // Removes a column with its values; throws when the table or the column is missing, or an
    // index names the column. Inside a transaction it is undone by a roll-back like any change.
    void DropColumn(const QString& table, const QString& column);

    // Whether a read of this connection keeps every writer from committing: true in the
    // rollback-journal modes; false in WAL mode (another program may switch a file to it), where
    // writers commit beside readers and each connection reads the state its read began with, and
    // when the mode cannot be told. Only while the connection holds a read is the answer sure to
    // stay (changing the mode needs the file to itself).
    bool WritersWaitForReaders();
    // Whether the connection is inside a transaction or a read not yet finished (a recordset
    // short of its end, a HeldRead): it then holds a lock of its file that other programs' writers
    // wait for, so that nobody may be asked anything until it ends.
    bool HoldsLock() const;

    // For a connection that fills a file it has made with a year of rows: the larger page cache
    // such work needs (PageCache.h), kept until the connection closes.
    void UseBuildPageCache();

    // True when SQLite's integrity check of the whole file finds nothing wrong.
    bool IsIntact();
    // Writes a compacted copy of the whole file to a path where no file exists yet.
    void CompactInto(const QString& path);

    // The raw connection, for tests that set up what the system never does (triggers that
    // refuse rows, files of other programs). The system's code goes through the layer.
    sqlite3* Handle() const { return db_; }

private:
    friend class PreparedStatement;
    friend class Recordset;

    Database(sqlite3* db, const QString& name);
    // Opens the file at the path, named so; the engine is given `lookedUp` instead when one is
    // given (the same file under another name).
    static std::unique_ptr<Database> Connect(const QString& path, int flags, int busyTimeoutMs,
                                             const QString& lookedUp = QString());
    void RequireOpen(const QString& sql) const;
    // The text rewritten for SQLite (from the cache when seen before) and a statement of it.
    std::shared_ptr<const RewriteResult> Rewrite(const QString& sql, bool skipRefusedRows);
    CachedStatement Prepare(const RewriteResult& query, const QString& sql);
    // After a failed step: throws the engine's error, noting first when SQLite has ended the
    // transaction itself.
    [[noreturn]] void ThrowStepError(const QString& sql);
    void ClearCaches();
    // After a statement ran to its end: a change of the schema clears the caches.
    void AfterRun(const RewriteResult& query);
    void RunInternal(const char* sql);
    // Before closing: the caches go, and with them every statement no recordset holds.
    void ForgetStatements();
    // Closes the connection, whatever it was doing.
    void Release();

    sqlite3* db_ = nullptr;
    QString name_;
    int depth_ = 0;
    int recordsAffected_ = 0;
    int busyTimeoutMs_ = 0;
    std::unique_ptr<SchemaCache> schema_;
    std::unique_ptr<RewriteCache> rewrites_;
    std::shared_ptr<StatementCache> statements_;
    PageCache pageCache_;
};

}  // namespace platform::db
