#include "platform/db/HeldRead.h"

#include <sqlite3.h>

#include "platform/db/Database.h"

namespace platform::db {

HeldRead::HeldRead(Database& database) {
    sqlite3* db = database.Handle();
    if (!db) return;
    // A statement that reads the schema page starts the read; standing on its one row, it keeps
    // the read open (and with it the state) until it is finalized.
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &statement_, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        return;
    }
    if (sqlite3_step(statement_) != SQLITE_ROW) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        return;
    }
    // Starting the read, SQLite compared the file with what the connection read last and
    // counted any commit since in the data version (see ChangeWatch); the state it holds stays
    // as long as the read stands.
    unsigned int version = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK)
        version_ = qint64(version);
}

HeldRead::~HeldRead() {
    sqlite3_finalize(statement_);
}

}  // namespace platform::db
