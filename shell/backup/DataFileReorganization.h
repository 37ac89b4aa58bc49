#pragma once
// Reorganising the open year data file (system command 43113) and its log file (43114): the file
// is compacted into a fresh copy beside it, "<path>_qvCopy", and the copy takes the file's place
// by rename when it reads whole and is smaller (BuiltDatabaseFile.h). At no moment is the file
// missing or half written; a failure names its cause and leaves the file as it was, and a
// leftover copy of an earlier, killed run is removed and the reorganisation goes on. While
// another program has the year data file open neither it nor its log is replaced: the user is
// told (CDataFileSession::FileInUseText) and the file stays as it is.
//
// The menu handlers call these; both close the file's connection while they work and open it
// again afterwards. FALSE means the file could not be opened again (the message has been shown):
// the program cannot go on without it, and the caller ends the process with exit code 1.

#include <QString>

class CDataFileSession;
class CSystemApp;

bool ReorganizeDataFile(CSystemApp& app);
// With the log switch off only "日志开关未打开！" is shown (and TRUE returned).
bool ReorganizeLogFile(CSystemApp& app);

// Opens the session's year data file again on the path after maintenance closed or replaced it,
// for the same operator, with his rights; FALSE when it cannot be opened as a year data file.
bool ReopenDataFile(CDataFileSession& session, const QString& path);
