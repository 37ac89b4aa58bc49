#pragma once
// CBusinessMonthDlg: dialog 814 "设置业务月", where the administrator moves the start days of the
// business months and the year end. 修改 on a row opens the date edit, "&S.确认" applies it;
// each accepted change is written at once. The dialog has no OK: Enter changes nothing, Esc
// closes it.

#include "ui/dialogs/CQvDlg.h"

class CBusinessMonthListCtrl;
class CMaskedEdit;
class QLabel;
class QPushButton;

namespace platform::db {
class Database;
}

class CBusinessMonthDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 814;
    enum ControlId { kList = 1011, kDate = 1012, kName = 1013, kApply = 1015 };

    CBusinessMonthDlg(platform::db::Database& database, int year, QWidget* parent = nullptr);

    CBusinessMonthListCtrl* GetList() const { return m_list; }
    int GetSelectedRow() const { return m_selected; }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override { return false; }

private:
    // Rebuilds a missing calendar at once and a damaged one when the user agrees.
    void RepairCalendar();
    void OnRowSelected();
    void StartEditing();
    void Apply();
    void SetEditing(bool editing);

    platform::db::Database& m_database;
    int m_year;
    CBusinessMonthListCtrl* m_list;
    CMaskedEdit* m_date;
    QLabel* m_name;
    QPushButton* m_apply;
    int m_selected = -1;
};
