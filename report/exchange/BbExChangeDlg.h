#pragma once
// Dialog 794, the report exchange: "导出报表" (mode 0) puts chosen reports and sub-tables of the
// year data file into an exchange file, each under an upload number; "载入报表" (mode 1) opens
// an exchange file and stores its rows in the year data file under their target numbers. The
// dialog holds a report tree (CBbExChangeTree) and the list of rows (CBbExChangeList); the work
// is CReportExchange's.
//
//   CBbExChangeDlg dialog(0, database, parent);
//   dialog.DoModal();

#include <QList>

#include "report/exchange/ReportExchange.h"
#include "report/tree/VoduTree.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

class CBbExChangeDlg;

// The report tree of the exchange: in export mode its open (and modify) command adds the
// selected report or sub-table to the list; in load mode it shows the targets of the rows.
class CBbExChangeTree : public CVoduTree {
    Q_OBJECT

public:
    CBbExChangeTree(CBbExChangeDlg& dialog, int mode, QWidget* parent = nullptr);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void OnOpen() override;
    void OnModify() override;
    void Refill() override;

private:
    CBbExChangeDlg& m_dialog;
    int m_mode;
};

// The rows: upload number, source number, name; icon 625, or 700 for a load row whose target is
// not valid. Modify (and open) edits the upload number, delete removes the row.
class CBbExChangeList : public CQvListCtrl {
    Q_OBJECT

public:
    CBbExChangeList(CBbExChangeDlg& dialog, int mode, QWidget* parent = nullptr);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

private:
    CBbExChangeDlg& m_dialog;
    int m_mode;
};

class CBbExChangeDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 794;
    static constexpr int kPath = 1045;
    static constexpr int kUnit = 1046;
    static constexpr int kTree = 1094;
    static constexpr int kList = 1095;
    static constexpr int kChoose = 1096;

    CBbExChangeDlg(int mode, platform::db::Database& database, QWidget* parent = nullptr);
    ~CBbExChangeDlg() override;

    int Mode() const { return m_mode; }
    platform::db::Database& YearFile() const { return m_database; }
    CReportExchange& Exchange() { return m_exchange; }
    const QList<ExchangeRow>& Rows() const { return m_rows; }
    QString UnitName() const { return m_unit; }

    // Export: the report or sub-table as a row (once), selected.
    void AddExportRow(int no, const QString& subNo);
    // A new upload number for the row: refused with "上报表号中有非法字符！" when it fails the
    // check; false then.
    bool SetUploadNumber(int row, const QString& text);
    void RemoveRow(int row);
    // Reads the file at the path (load mode) and lists its rows.
    void OpenFile(const QString& path);
    // The load targets with the ancestors the year data file has, for the tree.
    QList<CReportExchange::PlanItem> Plan() const;

    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    // Exports or loads; the dialog stays open.
    bool ValidateData() override;
    // The file dialog; empty when cancelled. Tests answer it.
    virtual QString ChooseFile(const QString& proposed);
    // The new upload number typed for a row; empty when cancelled.
    virtual QString AskUploadNumber(const QString& current);

private:
    friend class CBbExChangeList;
    void OnChoose();
    void ShowRows(int select);
    // The export or the load of OK.
    void RunExchange();

    int m_mode;
    platform::db::Database& m_database;
    CReportExchange m_exchange;
    QList<ExchangeRow> m_rows;
    QString m_path;
    QString m_unit;
    CBbExChangeTree* m_tree;
    CBbExChangeList* m_list;
};
