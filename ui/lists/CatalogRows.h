#pragma once
// CatalogRows: what every catalogue browser does the same way to one stored row of its catalogue
// when it deletes, moves or pastes it. The engine's refusals and errors are shown to the user
// here, so the browsers only log what was done.
//
//   CFrd row(type, code);
//   if (ui::CanDeleteCatalogRow(db, row) && ui::DeleteCatalogRow(db, row)) Log(...);

class CQvData;

namespace platform::db {
class Database;
}

namespace ui {

// Loads the row under the record's key and asks it whether it may go; a refusal's message is
// shown. False also when no such row is stored.
bool CanDeleteCatalogRow(platform::db::Database& database, CQvData& row);

// Loads the row under the record's key and deletes it with its subtree. True when deleted; an
// engine error is shown and gives false.
bool DeleteCatalogRow(platform::db::Database& database, CQvData& row);

// Puts `target` (a copy of `old` under its new code) into `database`: a cut moves the row of
// `database` itself, a copy pastes `old` and its subtree from `source`. True when done; an engine
// error is shown and gives false.
bool MoveOrPasteCatalogRow(platform::db::Database& database, platform::db::Database& source,
                           CQvData& target, const CQvData& old, bool cut);

}  // namespace ui
