#pragma once
// The report catalogue: the directory (table bbInfo7) of the reports in the year data file and of
// their sub-tables. A report is numbered by nNo; a sub-table by sSubNo, decimal levels joined by
// "\" ("3", "3\2", "3\2\15", at most 15 characters), the empty number standing for the report.
// Within one parent, sub-tables are ordered by the value of their last level.
//
//   ReportIdInfoArray reports;
//   ReportIdInfo info;
//   info.List(QStringLiteral("Where sSubNo='' Order by nNo"), reports, database);
//   ReportIdInfo renamed = reports[0];
//   renamed.sNa = QStringLiteral("利润表");
//   renamed.Update(reports[0], database);   // 0 and a message when refused
//
// Every change runs in one transaction: a refusal or an engine error (which reaches the caller
// as platform::db::DbException) leaves every table as it was. Texts reach the SQL with their
// quotes doubled. Nothing is cached; every operation works on the database it is given.

#include <QList>
#include <QString>
#include <cstdint>

namespace platform::db {
class Database;
}

class ReportIdInfo;
using ReportIdInfoArray = QList<ReportIdInfo>;

class ReportIdInfo {
public:
    ReportIdInfo() = default;
    ReportIdInfo(int32_t no, const QString& subNo, const QString& na, const QString& rptNo)
        : nNo(no), sSubNo(subNo), sNa(na), srptNo(rptNo) {}
    virtual ~ReportIdInfo() = default;
    ReportIdInfo(const ReportIdInfo&) = default;
    ReportIdInfo& operator=(const ReportIdInfo&) = default;
    bool operator==(const ReportIdInfo& other) const {
        return nNo == other.nNo && sSubNo == other.sSubNo && sNa == other.sNa &&
               srptNo == other.srptNo;
    }
    void Clear() { *this = ReportIdInfo(); }

    // 1 and the record filled when the entry exists; 0 and the record unchanged otherwise.
    int Load(int32_t no, const QString& subNo, platform::db::Database& database);
    // Index of the first element with these keys (the record becomes its copy), or -1.
    int Find(int32_t no, const QString& subNo, const ReportIdInfoArray& array);
    // Appends the entries the clause (a Where and possibly an Order by) selects; the array's
    // size afterwards. The record is left holding the last row.
    int List(const QString& clause, ReportIdInfoArray& array, platform::db::Database& database);
    // Applies this record's values to the entry the old one names: renames, renumbers a report
    // (its rows in every report table and its variables move), renames or moves a sub-table (its
    // values and nested sub-tables move with it). 1 on success; 0 when refused: "该报表已存在！",
    // "该子表已存在！" or "修改成目标表号后表号超长！" are shown, a report turned into a sub-table
    // or back, or a sub-table moved to another report, refused without a message.
    int Update(ReportIdInfo old, platform::db::Database& database);

    // A report with everything of it (sSubNo empty), or a sub-table with its nested ones.
    static void DeleteReport(int32_t no, const QString& subNo, platform::db::Database& database);
    // Copies a whole report with its sub-tables; the target number comes back (the next free
    // one with the prefix "复件_" on the name when the target already has the source number).
    // 0 when the source has no such report.
    static int CopyReport(int32_t sourceNo, int32_t& targetNo, platform::db::Database& target,
                          platform::db::Database& source);
    // Copies the catalogue entries below the source to below the target (no values); entries
    // that exist are renamed. A number that would pass 15 characters is skipped: their count is
    // said in one message and handed back through `skipped`. Always 1.
    static int CopySubTables(int32_t sourceNo, const QString& sourceSubNo, int32_t targetNo,
                             const QString& targetSubNo, platform::db::Database& target,
                             platform::db::Database& source, int* skipped = nullptr);

    int32_t nNo = 0;
    QString sSubNo;
    QString sNa;
    QString srptNo;
};

// The first level as a number and the rest behind its backslash; -1 for an empty number.
int SplitSubTableNo(const QString& subNo, QString& rest);
// 1 when bbInfo6 holds a value of the report.
int HasSubTableValues(int32_t no, platform::db::Database& database);

// Generated sub-tables below a report or a sub-table: 12 months "月", 4 quarters "季", or one per
// unit of the ledger's unit table CKDW, numbered by the unit code's value and named by the unit.
enum class SubTableKind { Month, Quarter, Unit };
// 1 when generated. Refused with "该表已有子表！" when the level has sub-tables already and with
// "该表子表的长度不够！" when the longest new number would pass 15 characters (both with the
// stop icon), nothing written.
int MakeSubTables(SubTableKind kind, int32_t no, const QString& subNo,
                  platform::db::Database& database);
