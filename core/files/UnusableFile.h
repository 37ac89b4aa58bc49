#pragma once
// A file under a name the program keeps its own data in (the parameter database, a year's
// operation log) that it cannot use (damaged, empty, not the file it should be) is never deleted:
// it is renamed aside, "<path>.<yyyyMMddHHmmss>.bad" (a number follows when that name is taken),
// for whoever wants to look into it or show it to someone who can repair it, and the program
// makes a new one.
//
// Programs that find the file unusable at the same moment set it aside one at a time, under the
// name's naming lock (FileUseLock::Naming): where the file system cannot refuse a name that is
// taken (FileRename.h), that lock alone keeps one from renaming over the file another just set
// aside. Under the lock each looks at the name again, since another program may have set the file
// aside and put its new one there meanwhile: that one is used, never set aside in turn.
//
//   QString aside;
//   if (const int error = SetUnusableFileAside(path, [&] { return !Usable(path); }, aside)) ...
//   if (aside.isEmpty()) ...   // nothing to set aside any more: use what has the name, or make it

#include <QString>
#include <functional>

// Under the path's naming lock: unless nothing has the name or `stillUnusable` (asked when
// something has it) says otherwise, renames what has the name to a free name beside it, which
// comes back in `aside` (empty when nothing was set aside). 0, or the errno of the failed rename
// with the file as it was.
int SetUnusableFileAside(const QString& path, const std::function<bool()>& stillUnusable,
                         QString& aside);
