#pragma once
// Restoring the open year data file from a backup archive, the work behind the restore dialog's
// OK. The file is rebuilt beside itself and replaces the old one only when the rebuild is
// complete, matches the checksum of the archive (when it has one), passes SQLite's integrity
// check, holds a header of the data year and operators, passes every module's check of its rows
// (the ledger's: vouchers whole with one header each, their lines agreeing with their headers,
// posted ones reviewed and balanced), and (when its identity code differs) the user agreed: any
// failure or refusal leaves the old file byte for byte as it was and open again. A copy of the file
// taken before the restore stays under a name of its own, PreRestoreCopyPath (YearFileBuilds.h),
// which no backup archive or scanned file ever has.

#include <QString>

class CSystemApp;

// Restores from the archive, with every message and log row of the restore. TRUE when the data
// file now holds the archive's data and is open again; the user must then log in anew.
bool RestoreDataFile(CSystemApp& app, const QString& archivePath);
