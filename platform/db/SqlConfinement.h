#pragma once
// Statements typed by a user (the SQL maintenance window) may read and change the tables of the
// open file, and nothing beyond it. While a SqlConfinement lives, the engine refuses to prepare
// a statement that would:
// - reach another file: ATTACH and DETACH, and so VACUUM (which attaches its copy);
// - change the connection or weaken the file: every PRAGMA that sets something (journal_mode,
//   synchronous, writable_schema, locking_mode, foreign_keys, ...); a PRAGMA that only reads
//   (table_info, integrity_check, journal_mode without a value, ...) still runs;
// - load code: load_extension;
// - end or open transactions behind the caller's back: BEGIN, COMMIT, ROLLBACK, SAVEPOINT,
//   RELEASE; the caller runs the statement inside its own transaction.
// The refusal arrives as the DbException of the statement (kind NotAllowed, the engine's
// "not authorized"); Refused() names what was refused. VACUUM is the one statement the engine
// lets through its preparation and refuses only while it runs (inside a transaction with a
// message of its own): Check() refuses it beforehand in the same way.
//
//   database.BeginTrans();
//   {
//       SqlConfinement confined(database);
//       confined.Check(typedSql);      // throws for "VACUUM"
//       database.Execute(typedSql);    // throws for "ATTACH 'x.kvd' AS x"
//   }
//   database.CommitTrans();
//
// Begin and end the caller's own transaction outside the confinement. Statements prepared before
// it are prepared again under it when next run.

#include <QString>

namespace platform::db {

class Database;

class SqlConfinement {
public:
    explicit SqlConfinement(Database& database);
    ~SqlConfinement();
    SqlConfinement(const SqlConfinement&) = delete;
    SqlConfinement& operator=(const SqlConfinement&) = delete;

    // Throws the refusal for a statement that the engine would only refuse while it runs.
    void Check(const QString& sql);

    // What the last refused statement tried ("ATTACH", "PRAGMA journal_mode=OFF"); empty when
    // nothing was refused.
    QString Refused() const { return refused_; }

private:
    static int Authorize(void* self, int action, const char* a, const char* b, const char* schema,
                         const char* trigger);

    Database& database_;
    QString refused_;
};

}  // namespace platform::db
