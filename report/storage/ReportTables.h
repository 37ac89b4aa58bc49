#pragma once
// The report tables of a year data file: bbInfo to bbInfo7 (reports, their layout, texts,
// sub-table values and catalogue), FMT1 to FMT3 and SheetTab (report groups). A new file gets
// them all; a file from before multi-level sub-tables (bbInfo1 without bbInfo7) is upgraded:
// its numeric sub-table numbers become first-level paths and the catalogue is built.
//
//   switch (GetReportTablesState(database)) {
//   case ReportTablesState::Missing: CreateReportTables(database); break;
//   case ReportTablesState::NeedsUpgrade: /* tell the user */ UpgradeReportTables(database);
//   ...
//
// Engine errors reach the caller as platform::db::DbException; creation and upgrade each run in
// one transaction, so a failure leaves the file as it was.

#include <QString>

namespace platform::db {
class Database;
}

enum class ReportTablesState { Missing, NeedsUpgrade, Current };

ReportTablesState GetReportTablesState(platform::db::Database& database);
void CreateReportTables(platform::db::Database& database);
void UpgradeReportTables(platform::db::Database& database);
// The two group formats (yearly and monthly reports) with their levels, labelled with `year`.
void InsertReportDefaultRows(platform::db::Database& database, int year);

// Year-end carry-forward: group 0 the reports (layouts, texts, catalogue, no sub-table values),
// group 1 the report groups. Rows whose key the target holds are kept. 0 for any other group.
int CopyReportTableGroup(int group, platform::db::Database& source, platform::db::Database& target);
