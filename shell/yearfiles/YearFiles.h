#pragma once
// The year data files of an account set: a folder holding one file per accounting year, named by
// the year ("2007.kvd"). A new year's file starts from the default rows when it is the folder's
// first, otherwise it is derived from the nearest existing year (header, operators, rights, print
// styles, form layouts, parameters and variables; the module data follow by the year-end
// carry-forward).

#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

// The year's data file in the folder ("/" between them whether the folder ends with one or not).
QString YearFilePath(const QString& folder, const QString& year, const QString& extension);

// True when the file counts as a year data file: its title has exactly four characters, it is no
// folder, not read-only, system or hidden, and it opens as a year data file for operator "101".
bool IsYearFile(const QString& path, const QString& extension);
// The titles of the folder's year files, sorted as texts.
QStringList ListYearFiles(const QString& folder, const QString& extension);

// Checks the account-set folder text and creates its missing levels. The folder ending with "/",
// or the empty text when the text names no usable folder (not absolute, a character a folder name
// cannot hold, an empty level, or a level that cannot be created).
QString PrepareYearFolder(const QString& folderText);

// The year a new year's file is derived from: the greatest listed year when it lies before the
// new one, else the smallest when it lies after it, else the greatest year before the new one.
// Empty when the list is empty.
QString ChooseSourceYear(QStringList years, const QString& year);

// Moves the business-month calendar of a derived file by the years between source and target:
// the same month and day in the shifted year; 29 February becomes 28 February in a common year.
void ShiftBusinessMonths(platform::db::Database& database, int years);

// Fills a new year data file (its tables already created) from the source year's file: header
// with the new year and no closed months, the common tables, the calendar shifted to the new
// year; the parameters of groups 9000 and 6 are not taken over. False when the source has no
// header or a common table could not be copied.
bool DeriveYearFile(platform::db::Database& source, platform::db::Database& destination,
                    int newYear);

// Creates the year's file in the folder (ending with "/"), from the default rows when the list of
// existing years is empty, else derived from the chosen source year; the derivation is logged.
// The failure message with its cause, or the empty text. The file is built under a name of its
// own ("2008.kvd.new") and takes the year's name only once it is closed whole without a journal;
// a failed creation or derivation leaves no file behind. Another program's build of the same
// year is refused while it runs.
QString CreateYearFile(const QString& folder, const QString& year, const QString& extension,
                       const QStringList& existingYears);
