#pragma once
// Finding the account sets below a folder, or on every volume, when the user does not know where
// they lie: an account set is a folder that directly holds at least one year data file, a file
// with a four-character title and the data-file extension that opens for operator 101.

#include <QString>
#include <QStringList>
#include <functional>

// The suffix of the folder beside a year file ("2007.kvd_qvImport") in which an import builds
// the new file. What it holds is never an account set of its own.
inline const QString kImportBuildingSuffix = QStringLiteral("_qvImport");
bool IsImportBuildingFolder(const QString& path);

// Whether the file is a year file of an account set: not read-only, hidden or system, a title of
// exactly four characters, the extension (letters without regard to case), and it opens as a
// year data file for operator 101.
bool IsAccountSetYearFile(const QString& path, const QString& extension);

// Searches the folder tree depth first and appends each account-set folder once (compared
// without regard to case) to `sets`. `enteringFolder` is called with each subfolder before it is
// searched. With `sameVolume` the search stays on the file system of the folder.
void SearchAccountSets(const QString& folder, const QString& extension, QStringList& sets,
                       const std::function<void(const QString&)>& enteringFolder,
                       bool sameVolume = false);

// The folders an empty search location stands for: the root of every mounted volume that holds
// files on a device, optical discs excepted.
QStringList SearchableVolumes();

// The years of an account set: the titles of its year files, each once, in ascending order.
QStringList AccountSetYears(const QString& folder, const QString& extension);
