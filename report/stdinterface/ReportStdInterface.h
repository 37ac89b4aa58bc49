#pragma once
// Reports in the standard interface: the section "[报表]" of the index "Format.int" and one GBK
// file "报表<n>.txt" per report, a line per cell of each first-level sub-table ("year TAB period
// TAB row TAB column TAB kind TAB value", CR LF). Only values travel: an imported report is a bare
// grid whose month sub-tables hold the values.
//
//   index += BuildReportStdInterfaceIndex(database);
//   ExportReportStdInterface(folder, year, database);        // files it could not create
//   ImportReportStdInterface(indexText, folder, year, rebuilt);  // throws DbException
//
// The import writes into the year file being rebuilt and throws platform::db::DbException on an
// engine failure, so that the caller discards the rebuilt file instead of keeping half an import.
// It refuses first what the check below refuses, then each report file is read and checked whole
// before its values are stored: a file that cannot be read as it was checked, a line with another
// number of fields, a year, period, row or column that cannot be read or lies outside the report
// throws StdInterfaceFault naming the file (and the line and the field). Lines of another year
// are passed over.

#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

QString BuildReportStdInterfaceIndex(platform::db::Database& database);
// Writes the report files into the folder and returns the paths it could not create (those
// reports are skipped, the others written).
QStringList ExportReportStdInterface(const QString& folder, int year,
                                     platform::db::Database& database);
void ImportReportStdInterface(const QString& indexText, const QString& folder, int year,
                              platform::db::Database& database);
// Refuses (StdInterfaceFault, naming the index's path, the section and what it lacks) a section
// "[报表]" that the import above would pass over, in whole or a report at a time: a field count
// that is no number or below 4, a field from "会计期间" to "值" without a position that is a whole
// number inside the count (nor "会计年度" where it is given), a report count that is no number or
// above the "报表名" lines, a report file that is not named or not a regular file of the folder
// itself (missing, a folder, a link, a pipe, a name holding "/"), or no section while the folder
// holds a report file ("报表<n>.txt"). Nothing without the section nor report files. Reads no
// report file.
void CheckReportStdInterface(const QString& indexText, const QString& folder);
