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
//   if (!PlaceBuiltFile(built, target)) ...                   // a file not there yet: taken first
//   ...  on any failure: RemoveBuiltFile(built);

#include <QString>
#include <memory>

namespace platform::db {
class Database;
class DbException;
}  // namespace platform::db

namespace platform::io {
class FileUseLock;
}

// Opens the built file, closed, for reading alone; throws DbException unless the engine's own
// check finds nothing wrong in it. The caller reads what else the file must hold through the
// connection, which writes nothing that could fail in turn.
std::unique_ptr<platform::db::Database> OpenWholeBuiltFile(const QString& path);

// Renames the built file over the target in one step (ReplaceFileByRename). Throws DbException
// naming the cause, both files as they were, while a journal with content stands beside either
// (the target's would be played back into the file that takes its name) or when the rename fails.
void ReplaceByBuiltFile(const QString& built, const QString& target);

// Gives the built file the name of a file that is not there yet, without ever replacing one
// (RenameWithoutReplacing). A journal left under the target's name without its file (a build
// killed long ago) goes first: the engine would play it back into the file that takes the name.
// All this happens under the target's naming lock (FileUseLock::Naming), waited for while another
// program gives the name: no file can take the name between the look at it and the removal of
// such a journal (which would then be that file's own), nor, where the file system has neither
// the no-replace rename nor hard links, between the look and the rename. FALSE, the built file as
// it was, when something has the target's name already (another program's file that took it
// first, a link). Throws DbException naming the cause, nothing under the target's name and the
// built file as it was, while a journal with content stands beside the built file, when a
// journal under the target's name cannot be removed, or when the rename fails otherwise (a full
// disk).
bool PlaceBuiltFile(const QString& built, const QString& target);

// Removes a built file that is not to be used, and its journal.
void RemoveBuiltFile(const QString& built);

// A failed call on a file (its errno) as an engine error, so that the user reads its cause as he
// reads the engine's: a full disk is a full disk. `what` names the file or the files.
platform::db::DbException FileCallFault(int error, const QString& what);

// While a program builds a file beside the path under a name of its own (the ones below, or the
// new file of a ReplacingFile where the file system gives it a name from the start), it holds the
// path's lock (FileUseLock.h) shared, so that no clearing of what dead builds left
// (RemoveDeadProcessBuildings) removes the build; a machine cannot tell whether another machine's
// process still runs, but every machine that shares the folder sees that lock. A clearing under
// way holds the lock alone for a moment: the build waits until it is over.
//
//   { const BuildingLock building(copy);  CopyFileReplacing(path, copy); }
class BuildingLock {
public:
    explicit BuildingLock(const QString& path);
    ~BuildingLock();
    BuildingLock(const BuildingLock&) = delete;
    BuildingLock& operator=(const BuildingLock&) = delete;

private:
    std::unique_ptr<platform::io::FileUseLock> m_lock;
};

// A file that any program may make when it finds it missing (the parameter database, a year's
// operation log) is built under a name of its own beside it, "<path>.<pid>.<random>.new", and
// placed (PlaceBuiltFile) only when whole, so that of two programs starting at once the first file
// stays.
//
//   RemoveDeadProcessBuildings(path);
//   ProcessBuilding building(path);  ... Database::Create(building.Path()) ...
class ProcessBuilding {
public:
    // Holds the path's building lock and picks a name nobody else builds under.
    explicit ProcessBuilding(const QString& path);
    ~ProcessBuilding();
    ProcessBuilding(const ProcessBuilding&) = delete;
    ProcessBuilding& operator=(const ProcessBuilding&) = delete;

    const QString& Path() const { return m_building; }

private:
    BuildingLock m_lock;
    QString m_building;
};

// Whether a file of that name (in the path's folder) is what a build beside the path leaves: a
// ProcessBuilding's file or its journal, or the new file of a ReplacingFile that has its name from
// the start (IsLeftByReplacingFileOf).
bool IsLeftByBuildOf(const QString& fileName, const QString& path);
// Whether it is the new file of a ReplacingFile writing the path that has its name from the start:
// "<path>.<8 hexadecimal digits>.part", as the writer spells them.
bool IsLeftByReplacingFileOf(const QString& fileName, const QString& path);

// Removes what builds beside the path left under such names when no program builds there now
// (this one gets the path's lock alone); while any program anywhere builds there, everything
// stays. Only regular files go, each by its name in the folder: a link of such a name stays, and
// so does what it leads to, a folder or anything else of such a name.
void RemoveDeadProcessBuildings(const QString& path);
// The same for the new files of ReplacingFiles writing the path alone: for a program about to
// write a person's file (a backup on its medium), beside which a name like a ProcessBuilding's is
// the person's own.
void RemoveDeadReplacingFiles(const QString& path);
