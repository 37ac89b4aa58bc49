#pragma once
// A database file built under a name of its own beside the file it is to become or to replace,
// and moved there only once it stands whole on its own: its connection closed it without a
// journal (Database::CloseBuiltFile), it reads whole without anything written to it, and it is
// renamed. The engine keeps the state of a change under way in a journal beside the file, by
// name: a file moved away from its journal, or onto a name beside another file's journal, would
// read as a mixture of both.
//
//   auto db = Database::Create(built);  ...  db->CloseBuiltFile();
//   { const auto whole = OpenWholeBuiltFile(built);  ...  }   // the caller's own checks
//   ReplaceByBuiltFile(built, target);                        // throws DbException with the cause
//   ...  on any failure: RemoveBuiltFile(built);

#include <QString>
#include <memory>

namespace platform::db {
class Database;
}

// Opens the built file, closed, for reading alone; throws DbException unless the engine's own
// check finds nothing wrong in it. The caller reads what else the file must hold through the
// connection, which writes nothing that could fail in turn.
std::unique_ptr<platform::db::Database> OpenWholeBuiltFile(const QString& path);

// Renames the built file over the target in one step (ReplaceFileByRename). Throws DbException
// naming the cause, both files as they were, while a journal with content stands beside either
// (the target's would be played back into the file that takes its name) or when the rename fails.
void ReplaceByBuiltFile(const QString& built, const QString& target);

// Removes a built file that is not to be used, and its journal.
void RemoveBuiltFile(const QString& built);

// A file that any program may make when it finds it missing (the parameter database, a year's
// operation log) is built under a name of the program's own beside it, "<path>.<pid>.new", and
// renamed only when whole; renaming never replaces, so that of two programs starting at once the
// first file stays. The name for this program:
QString ProcessBuildingPath(const QString& path);
// Removes what programs no longer running left under such names, with their journals; the
// files of running programs stay.
void RemoveDeadProcessBuildings(const QString& path);
