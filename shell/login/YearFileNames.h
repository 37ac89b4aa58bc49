#pragma once
// What the login list shows as the name of each year file. An account set is named by the unit
// name in its year file, and an import of the standard interface gives a second set the name of
// the books it takes over, so two sets may well share one name; the views of the list that show
// the name alone would leave them alike.
//
//   const std::vector<YearFileEntry> files = FindYearFiles(root, 2007, "kvd");
//   const QStringList names = ListedUnitNames(files, root);   // "示例公司（示例公司接管）"

#include <QString>
#include <QStringList>
#include <vector>

#include "shell/login/YearFileSearch.h"

// The names in the order of the files: the unit name, and for a name that more than one of the
// files has, the name followed by the file's account-set folder below the root, in full-width
// parentheses (the whole folder when the file lies in the root itself).
QStringList ListedUnitNames(const std::vector<YearFileEntry>& files, const QString& root);
