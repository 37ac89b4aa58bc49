#pragma once
// Replacing a file without ever leaving it half written: the new content is made complete under
// another name beside the file, flushed to the disk, and then renamed over the file, so that a
// failure or a crash at any moment leaves either the old file or the new one, never a mixture and
// never nothing. Backups, restores and reorganisations of the data files go through here.

#include <QString>

// Flushes the file's content to the disk; FALSE when it cannot be opened or synced.
bool SyncFileToDisk(const QString& path);

// Flushes the folder that holds the path, so that a file's new name there survives a power
// failure.
bool SyncFolderToDisk(const QString& path);

// Renames `from` over `to` (replacing it in one step, a link under the name as a link) after
// flushing `from` and giving it the mode, owner and group of the file `to` (so that a file shared
// by several users, a 0666 file of another user, stays usable for all of them; the owner as far
// as the system lets this user give it away), then flushes the folder so that the new name
// survives a power failure. FALSE, with errno set, leaves both files as they were. `from` is a
// file the program built: a link under its name is refused.
bool ReplaceFileByRename(const QString& from, const QString& to);

// Copies the source over the target through a new file beside the target (ReplacingFile.h): the
// target is either its old self or a complete copy, and a link under its name is replaced, never
// written through. FALSE when the source cannot be read or the copy cannot be written; no new file
// stays behind then. A target that existed keeps its access.
bool CopyFileReplacing(const QString& source, const QString& target);

// Gives the file open at fd the mode, owner and group of the regular file at path; TRUE at once
// when the path holds no regular file (nothing, or a link, whose own mode means nothing). FALSE
// with errno set when the mode cannot be given. The file may be named inside an open folder
// (its descriptor) instead.
bool TakeAccessOf(const QString& path, int fd);
bool TakeAccessOfAt(int folder, const QByteArray& name, int fd);
