#pragma once
// CCarryForwardDlg: dialog 809 "年末转账". Opened while a new year's file is open, it finds the
// previous year's file (within ten years), lists the carry-forward items of the module data
// types and hands every selected item to its module, which copies it from the previous file into
// the open one. Runs may be repeated; the previous file is only read.

#include <memory>

#include "shell/yearfiles/CarryForward.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CCarryForwardListCtrl;
class CDataFileSession;
class QLabel;
class QProgressBar;
class QTimer;

namespace platform::db {
class Database;
}

class CCarryForwardDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 809;
    enum ControlId {
        kList = 1026,
        kArrow = 1062,
        kUnitName = 1089,
        kPreviousYear = 1090,
        kCurrentYear = 1091,
        kMessage = 1092,
        kProgress = 1101,
    };

    explicit CCarryForwardDlg(CDataFileSession& session, QWidget* parent = nullptr);
    ~CCarryForwardDlg() override;

    // Rebuilds the items and the list.
    void FillCarryForwardItems();
    const CarryForwardItems& GetItems() const { return m_items; }
    CCarryForwardListCtrl* GetList() const { return m_list; }

protected:
    // Without a previous year's file the dialog says so and ends as cancelled.
    bool OnInitDialog() override;
    // "结转(&S)" carries the selected items forward; the dialog stays open.
    bool ValidateData() override;

private:
    // FALSE after an engine error, which is shown.
    bool CarryForward(const QList<int>& rows);
    void ShowRunning(bool running);

    CDataFileSession& m_session;
    std::unique_ptr<platform::db::Database> m_previous;
    QString m_previousYear;
    CarryForwardItems m_items;
    CCarryForwardListCtrl* m_list;
    QProgressBar* m_progress;
    QLabel* m_message;
    QTimer* m_timer;
};
