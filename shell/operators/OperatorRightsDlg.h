#pragma once
// COperatorRightsDlg: dialog 810 "操作员及其操作权限表", where the administrator maintains the
// operators of the year data file and their rights, module by module (one tab per module, the
// application's own rights first). Every change is written at once.

#include "ui/dialogs/CQvDlg.h"

class COperatorListCtrl;
class CRightListCtrl;
class QLabel;
class QTabBar;

namespace platform::db {
class Database;
}

class COperatorRightsDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 810;
    enum ControlId {
        kOperators = 1044,
        kTabs = 1045,
        kRights = 1046,
        kCaption = 1047,
        kClose = 1063
    };

    explicit COperatorRightsDlg(platform::db::Database& database, QWidget* parent = nullptr);

    COperatorListCtrl* GetOperatorList() const { return m_operators; }
    CRightListCtrl* GetRightList() const { return m_rights; }

protected:
    bool OnInitDialog() override;
    // Enter modifies the one selected operator, else says why not ("未选择操作员！"); the dialog
    // stays open (1063 closes it).
    bool ValidateData() override;

private:
    void OnOperatorSelected();
    void OnTabChanged(int tab);

    platform::db::Database& m_database;
    QTabBar* m_tabs;
    COperatorListCtrl* m_operators;
    CRightListCtrl* m_rights;
    QLabel* m_caption;
};
