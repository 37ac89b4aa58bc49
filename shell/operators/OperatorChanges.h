#pragma once
// The changes the administrator and the operators make to OPR and PWR. Each change is written
// all or nothing, and its row of the operation log is written only after it succeeded.

#include <QString>

namespace platform::db {
class Database;
}

// A new operator without password.
void AddOperator(platform::db::Database& database, const QString& number, const QString& name);
// Renames the operator and, with a new number, moves his rights and every reference the modules
// keep to the new number, together.
void ModifyOperator(platform::db::Database& database, const QString& oldNumber,
                    const QString& number, const QString& name);
// Removes the operator with his rights. The caller has made sure no module refers to him.
void DeleteOperator(platform::db::Database& database, const QString& number, const QString& name);
// Grants or revokes one right.
void SetOperatorRight(platform::db::Database& database, const QString& number,
                      const QString& rightCode, const QString& rightName, bool granted);
// Sets the password; the empty text removes it.
void SetOperatorPassword(platform::db::Database& database, const QString& number,
                         const QString& password);
