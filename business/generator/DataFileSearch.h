#pragma once
// Finding a business data file or a ledger year file by a mask or path and the year it belongs
// to, without changing the process's current folder: a relative mask is taken against the given
// folder, "\" and "/" both separate folders, the mask and the title match without regard to case,
// and the folder's entries are taken in name order. Directories are skipped.

#include <QString>

// The full path of the first file the mask finds whose title (the name without its last
// extension) is `title`; empty when there is none.
QString FindFileWithTitle(const QString& mask, const QString& baseFolder, const QString& title);
