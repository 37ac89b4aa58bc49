#pragma once
// CSqlMaintenanceDlg: dialog 795 "SQL语言数据维护", where the administrator (or an operator with
// right "0007") runs one SQL statement on the open year data file. A statement that changes data
// runs in a transaction that he commits or rolls back after it ran, seeing how many rows it
// changed; a statement the engine refuses is rolled back and its error shown in Chinese. A Select
// shows its rows below the statement. The statements stay inside the open file: attaching other
// files, changing the connection's settings, compacting, extensions and transaction statements
// of their own are refused (platform/db/SqlConfinement.h). Statements are read from and saved to
// ".sql" script files (GBK).
//
//   CSqlMaintenanceDlg dialog(GetDataFileDatabase(), nullptr);
//   dialog.DoModal();

#include "ui/dialogs/CQvDlg.h"

class CSqlRowsModel;
class QLabel;
class QPlainTextEdit;
class QTableView;

namespace platform::db {
class Database;
class DbException;
}  // namespace platform::db

class CSqlMaintenanceDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 795;
    enum ControlId {
        kSqlEdit = 1000,
        kReadButton = 1063,
        kSaveButton = 1064,
        kRowsView = 1065,
        kChangedRows = 1066,  // how many rows the last statement changed
    };

    CSqlMaintenanceDlg(platform::db::Database* database, QWidget* parent = nullptr);
    ~CSqlMaintenanceDlg() override;

    const QString& GetSql() const { return m_sql; }
    // The rows of the last Select.
    const CSqlRowsModel& GetRows() const { return *m_rows; }

    // "&R.读取SQL": the chosen script replaces the statement.
    void OnReadSql();
    // "&W.保存SQL": the statement is written to the chosen script.
    void OnSaveSql();

protected:
    void DoDataExchange(bool save) override;
    // "&E.执行SQL": runs the statement; the window always stays open.
    bool ValidateData() override;

private:
    // The script file chosen in the open (or save) file dialog, with the unit name of the year
    // data file proposed; empty when the user cancels.
    QString ChooseScriptFile(bool open);
    void ShowRows();
    void ExecuteInTransaction();
    void ShowEngineError(const platform::db::DbException& error, const QString& refused);

    QString m_sql;
    QPlainTextEdit* m_edit;
    platform::db::Database* m_database;
    CSqlRowsModel* m_rows;
    QTableView* m_rowsView;
    QLabel* m_changedRows;
};
