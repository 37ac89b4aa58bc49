/*
 * Hooks an authorizer into the connection for as long as the object lives. SQLite calls Authorize
 * while it prepares a statement; a refusal is noted in refused_ and returned as SQLITE_DENY, which
 * makes the preparation fail. Check handles VACUUM separately, from the first token of the text.
 */
#include "platform/db/SqlConfinement.h"

#include <sqlite3.h>

#include "platform/db/AuthorizerRules.h"
#include "platform/db/Database.h"
#include "platform/db/SqlTokens.h"

namespace platform::db {
namespace {

QString Utf8Text(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

}  // namespace

SqlConfinement::SqlConfinement(Database& database) : database_(database) {
    // Setting an authorizer also makes SQLite prepare every statement again before it next
    // runs, so that none prepared earlier escapes the check.
    sqlite3_set_authorizer(database_.Handle(), &SqlConfinement::Authorize, this);
}

// A connection holds one authorizer, so confinements of the same database must not overlap: ending
// one removes the hook.
SqlConfinement::~SqlConfinement() {
    if (database_.IsOpen()) sqlite3_set_authorizer(database_.Handle(), nullptr, nullptr);
}

void SqlConfinement::Check(const QString& sql) {
    const SqlTokens tokens(sql);
    if (!tokens.IsWord(0, "vacuum")) return;
    refused_ = QStringLiteral("VACUUM");
    throw DbException(QString::fromUtf8(sqlite3_errstr(SQLITE_AUTH)), sql, SQLITE_AUTH);
}

int SqlConfinement::Authorize(void* self, int action, const char* a, const char* b, const char*,
                              const char*) {
    auto* confinement = static_cast<SqlConfinement*>(self);
    QString refused;
    switch (action) {
        case SQLITE_ATTACH:
            // VACUUM attaches its copy under an empty name.
            refused = a && *a ? QStringLiteral("ATTACH ") + Utf8Text(a) : QStringLiteral("VACUUM");
            break;
        case SQLITE_DETACH:
            refused = QStringLiteral("DETACH ") + Utf8Text(a);
            break;
        case SQLITE_PRAGMA:
            if (authorizer::IsLookingPragma(a, b)) break;
            refused = QStringLiteral("PRAGMA ") + Utf8Text(a);
            if (b) refused += u'=' + Utf8Text(b);
            break;
        case SQLITE_FUNCTION:
            if (authorizer::IsRefusedFunction(b)) refused = Utf8Text(b);
            break;
        case SQLITE_TRANSACTION:
            refused = Utf8Text(a);
            break;
        case SQLITE_SAVEPOINT:
            // Here a is the operation and b the savepoint's name, so "RELEASE x" is noted as
            // "SAVEPOINT RELEASE x".
            refused = QStringLiteral("SAVEPOINT ") + Utf8Text(a) + u' ' + Utf8Text(b);
            break;
        default:
            break;
    }
    if (refused.isEmpty()) return SQLITE_OK;
    confinement->refused_ = refused;
    return SQLITE_DENY;
}

}  // namespace platform::db
