#pragma once
// The one way the program's files change their names: rename(2) and nothing else. A rename that
// fails leaves both names as they were and says why (errno); it never falls back to copying the
// file, which would leave a half-written or empty file under the new name when the disk is full,
// or truncate the file another program put there first. Renaming acts on the names themselves:
// a link under either name is moved or replaced as a link, never the file it points to.
//
//   if (!RenameWithoutReplacing(built, path) && errno == EEXIST)  // another program was first
//   RenameReplacingAt(kept, name, folder, name);                  // names in opened folders
//
// Each rename takes either two paths or two names, each inside a folder given by its descriptor
// (AT_FDCWD: the working folder). A program that opened a folder once works on that folder
// whatever its path leads to by now, and needs no /proc to reach it (a chroot, a container or a
// rescue system may have none mounted).

#include <QByteArray>
#include <QString>

// Gives `from` the name `to` in one step unless something (a file, a folder, a link, even one
// that leads nowhere) has that name: then FALSE with errno EEXIST, and nothing changed. Any other
// failure is FALSE with its errno, `from` as it was and nothing under `to`. Where the file system
// cannot rename without replacing (NFS), the file is linked under the new name (which refuses a
// name that is taken as well) and its old name removed. Where it has no hard links either (the
// shared folders of virtual machines, mounts of Windows shares), the file is renamed plainly once
// nothing is seen under `to`: there only the naming lock (FileUseLock::Naming) that the caller
// holds keeps another program of this system from giving that name in between.
bool RenameWithoutReplacing(const QString& from, const QString& to);
bool RenameWithoutReplacingAt(int fromFolder, const QByteArray& from, int toFolder,
                              const QByteArray& to);

// Gives `from` the name `to`, replacing in one step what has that name (a link is replaced as a
// link). FALSE with errno set, both names as they were.
bool RenameReplacing(const QString& from, const QString& to);
bool RenameReplacingAt(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);

// Whether anything has the name, a link that leads nowhere included (lstat(2)).
bool NameExists(const QString& path);
bool NameExistsAt(int folder, const QByteArray& name);

// The call beneath both renames: renameat2(2) on two names in their folders, with its flags.
// Tests put their own beneath it to make a rename fail where they choose, or to act as another
// program would at that moment; returns the call used until now. Null puts the system's call back.
using RenameCall = int (*)(int fromFolder, const char* from, int toFolder, const char* to,
                           unsigned int flags);
RenameCall SetRenameCallForTests(RenameCall call);
