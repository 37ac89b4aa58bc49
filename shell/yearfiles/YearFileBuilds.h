#pragma once
// Files built beside a year data file, or beside its operation log, under names of their own
// before they take that file's place, or become the file of a year that has none: a new year's
// file ("2008.kvd.new"), an import's rebuilt file in a folder of its own
// ("2007.kvd_qvImport/2007.kvd"), a restore's rebuilt file (CDatabaseArchive::RebuildPath,
// "2007.kvd.restoring") and a reorganisation's compacted copy of the file or of its log
// ("2007.kvd_qvCopy", "2007_kvd.slg_qvCopy"). Each is moved into place only once it reads whole
// (BuiltDatabaseFile.h).
//
// Every such build holds the lock of the year's file (FileUseLock.h) exclusively while it runs:
// what one left behind when it failed or was killed is abandoned once nobody holds that lock so,
// and goes with the next login to a file of the folder or the next new year's file.
//
// The archive a backup unloads the year's file into and the copy a restore keeps of it are
// written whole (ReplacingFile.h) under their own building locks (BuildingLock): where the file
// system has no unnamed files, the new file has a name beside them from the start
// ("2007.kvd.bak.<hex>.part"), which goes with the same clean-up once nobody holds that lock.

#include <QString>

// The name a year's file is built under before it takes the year's name.
QString NewYearBuildingPath(const QString& yearPath);
// The file an import rebuilds the year's file as, in a folder beside it that the account-set
// search skips (IsImportBuildingFolder).
QString ImportBuildingPath(const QString& yearPath);
// The compacted copy of a year's file or of its log.
QString CompactionCopyPath(const QString& path);
// The archive a backup unloads the year's file into before copying it: the path followed by
// ".bak".
QString UnloadArchivePath(const QString& yearPath);
// The copy of the year's file a restore keeps: the path followed by ".恢复前".
QString PreRestoreCopyPath(const QString& yearPath);

// Removes an import's rebuilt file with what the import put beside it, and its folder. A link
// under the folder's name goes as a link; nothing is removed through it.
void RemoveImportBuilding(const QString& yearPath);

// Throws DbException unless the built file is a year data file as a login takes it: it reads
// whole (OpenWholeBuiltFile), its header holds the year and it has an operator. Reading alone,
// the check writes nothing that could fail in turn.
void RequireWholeYearFile(const QString& path, int year);

// Removes what builds beside the folder's year files and logs left when they failed or were
// killed; what running builds write stays.
void RemoveAbandonedYearBuilds(const QString& folder, const QString& extension);
