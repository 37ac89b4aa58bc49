#pragma once
// Moving the references to a subtree of codes when the subtree gets a new code: every value of
// the column that is the old code or below it gets the new code in place of the old one
// ("1001-2" under "1001" becomes "1002-2" under "1002"), with codes and patterns bound.
//
//   MoveSubtreeCodes(db, "P0", "KNO", "1002", "1001");
//   MoveSubtreeCodes(db, "P3", "FNO", "01", "02", {" And YW=?", {"1"}});

#include <QString>

#include "core/catalog/CodeCondition.h"

namespace platform::db {
class Database;
}

// `also` narrows the rows further (its SQL is appended to the condition as it is, its values
// bound after the subtree's). Throws DbException when the engine refuses the update.
void MoveSubtreeCodes(platform::db::Database& database, const QString& table, const QString& column,
                      const QString& to, const QString& from, const SqlCondition& also = {});
