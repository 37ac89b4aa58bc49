#pragma once
// The year data files below an account-set root folder, as the login dialog lists them: every
// folder at any depth is searched; a year file is named by the year and the data-file extension
// ("2007.kvd").

#include <QString>
#include <vector>

// The smallest and largest year that has a file in the folder tree: the title of a file with the
// extension must be the plain decimal text of a number ("2007"; "07" does not count). False when
// there is none.
bool FindYearRange(const QString& root, const QString& extension, int& smallest, int& largest);

struct YearFileEntry {
    QString unitName;
    QString supervisor;
    QString path;
};

// Every file "<year>.<extension>" of the folder tree that opens as a year data file for operator
// 101, in the order found: a folder's own file after those of its subfolders.
std::vector<YearFileEntry> FindYearFiles(const QString& root, int year, const QString& extension);

// The files of the folder (not its subfolders) whose name matches the pattern ("*.kvd"),
// letters compared without regard to case, in name order.
QStringList FilesMatching(const QString& folder, const QString& pattern);
