#pragma once
// The query planner's statistics of a file's tables and indexes. Without them SQLite cannot tell
// an index that narrows a million entry lines to an account's few hundred from one that narrows
// them to a month, and a month's sums walk the whole year. A writing connection gathers them when
// it opens a file with a table that holds rows but has none (a file written before they were
// kept, or whose tables were still empty when last analysed), and when it closes for the tables
// it queried that have grown much since; a caller that has just changed much of a file (a month
// closed) gathers them itself.

#include <QStringList>

namespace platform::db {

class Database;

// The tables that hold rows and have an index without statistics.
QStringList TablesWithoutStatistics(Database& database);
// Gathers the statistics of the tables (every table when none is given), in one transaction. It
// never waits for another connection: false when the file was busy or cannot be written, and the
// old statistics stay.
bool UpdateStatistics(Database& database, const QStringList& tables = {});
// The same in a transaction of its own, for a connection in none, and throwing DbException with
// the engine's cause when the statistics cannot be written; they are then not written at all.
void GatherStatistics(Database& database, const QStringList& tables);

}  // namespace platform::db
