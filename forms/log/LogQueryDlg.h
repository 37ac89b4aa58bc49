#pragma once
// CLogQueryDlg: dialog 859 "操作日志", where the administrator picks the task (one run of the
// program on one computer) whose log lines the operation-log document shows. The tasks are
// filtered by start date, computer, operator, operation and software module; old tasks can be
// deleted here, except the task of this run.
//
//   CLogQueryDlg dialog(task, date, computer, operatorText, operation);
//   if (dialog.DoModal() == IDOK) { int chosen = dialog.GetTaskList().m_task.nTask; ... }
//
// CLogTaskListCtrl holds the query state; the dialog's lists only change it.

#include <QComboBox>

#include "shell/log/LogEntry.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CLogTaskListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    explicit CLogTaskListCtrl(QWidget* parent = nullptr);

    // Lists the tasks of the date and computer that have log lines matching the operator and
    // operation (or the software module); keeps the selection by task number.
    void LoadTasks();
    int ModuleNo() const { return m_module.section(u' ', 0, 0).toInt(); }

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;
    void OnDelete() override;

    CLogEntry m_task;
    QString m_date;  // yyyymm, then dd or two blanks
    QString m_computer;
    QString m_operator;
    QString m_module;     // "%d" or "%d %s": its leading number is the module
    QString m_operation;  // "code name", or empty
    QString m_taskSet;    // " %d " per matching task, or "all"
    bool m_recompute = true;

private:
    platform::db::Database* LogDatabase() const;
};

// A drop-down list whose Down arrow opens the list.
class CLogDropList : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CLogQueryDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 859;
    enum : int {
        kTaskList = 1000,
        kMonth = 1001,
        kYear = 1065,
        kDay = 1066,
        kComputer = 1067,
        kOperator = 1068,
        kOperation = 1069,
        kModule = 1070,
    };

    CLogQueryDlg(const CLogEntry& task, const QString& date, const QString& computer,
                 const QString& operatorText, const QString& operation, QWidget* parent = nullptr);

    CLogTaskListCtrl& GetTaskList() const { return *m_list; }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    void FillDayCombo();
    void FillOperationCombo();
    static void Select(QComboBox* combo, const QString& text);
    void OnYear();
    void OnMonth();
    void OnDay();
    void OnComputer();
    void OnOperator();
    void OnOperation();
    void OnModule();
    // The chosen text of the list after the user's choice; false when nothing changes.
    bool TakeChoice(QComboBox* combo, const QString& current, QString& chosen);

    CLogTaskListCtrl* m_list;
    CLogDropList* m_year;
    CLogDropList* m_month;
    CLogDropList* m_day;
    CLogDropList* m_computer;
    CLogDropList* m_operator;
    CLogDropList* m_operation;
    CLogDropList* m_module;
};
