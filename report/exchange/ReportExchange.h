#pragma once
// Report exchange: reports and sub-tables carried from the year data file of a reporting unit to
// the one of the body it reports to. An exchange file ("*.bbdata") is a backup archive of a
// temporary database holding the year-file tables: the exported reports (whole, under their own
// numbers, their directory entries carrying the upload number), the exported sub-tables (values
// and entries, named after their report) and the reporting unit's name (SysCsTab 9010, 2).
// Loading stores each row under its target number (the upload number, editable by the user).
//
//   CReportExchange exchange(yearDatabase);
//   exchange.Export({{"12", "3", "资产负债表"}}, unitName, path);     // report 3 as 12
//   ...
//   exchange.OpenFile(path, rows, unitName);  exchange.Load(rows, unitName);
//
// The temporary database lies in a private temporary folder and is deleted when the exchange
// ends; the archive is written beside its path and renamed over it when complete.

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace platform::db {
class Database;
}

// One row of the exchange list: the upload number (export: under which the row is delivered;
// load: its target here), the source number ("3" or "3\2") and the report's name.
struct ExchangeRow {
    QString upload;
    QString source;
    QString name;
    bool operator==(const ExchangeRow&) const = default;
};

// A report number, optionally followed by "\" and a sub-table number: digits and backslashes,
// not beginning or ending with "\", no two together, no level after the first beginning with 0.
bool IsValidUploadNumber(const QString& text);

class CReportExchange {
public:
    // One pair of the load plan; an ancestor without source only gets its directory entry.
    struct PlanItem {
        int sourceNo = -1;
        QString sourceSubNo;
        int targetNo = -1;
        QString targetSubNo;
        QString name;
        bool ancestorOnly = false;
    };

    explicit CReportExchange(platform::db::Database& yearFile);
    ~CReportExchange();

    // The temporary database anew (an earlier one closed and deleted first); null after
    // "建立临时数据库“%s”失败！".
    platform::db::Database* CreateTemporary();
    platform::db::Database* Temporary() const { return m_temporary.get(); }
    // Closes the temporary database and deletes its file ("删除临时数据库“%s”失败！").
    void DropTemporary();
    QString TemporaryPath() const;

    // The rows into the exchange file; upload numbers that differ from the catalogue's are
    // written back into the year data file. 1 when the file was written.
    int Export(const QList<ExchangeRow>& rows, const QString& unitName, const QString& path);
    // Reads an exchange file into the temporary database: its catalogue as rows (upload number,
    // source number, name) and the unit name when it carries one. 0 when it cannot be read.
    int OpenFile(const QString& path, QList<ExchangeRow>& rows, QString& unitName);
    bool IsOpen() const { return m_opened; }

    // Both numbers split, of the same kind, a sub-table target's report in the year data file.
    bool IsTargetValid(const ExchangeRow& row) const;
    // The pairs to load, ancestors missing everywhere added as "?" entries.
    QList<PlanItem> BuildPlan(const QList<ExchangeRow>& rows, const QString& unitName) const;
    // Stores the plan in the year data file; 0 after "没有可载入的报表！".
    int Load(const QList<ExchangeRow>& rows, const QString& unitName);

private:
    platform::db::Database& m_yearFile;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<platform::db::Database> m_temporary;
    bool m_opened = false;
};
