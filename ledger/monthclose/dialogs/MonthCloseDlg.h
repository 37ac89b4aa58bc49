#pragma once
// CMonthCloseDlg: dialog 879, the month-end close. It shows the month after the last closed one
// and, on "&S.确认", closes it when its vouchers allow (all reviewed, each series numbered
// without a gap, the lines balanced) and the user confirms; a month without vouchers is closed
// only after a warning whose default answer is No. Every refusal closes the dialog with the month
// still open.
//
//   CMonthCloseDlg dialog(database);
//   dialog.DoModal();   // the caller ignores how it ends

#include "ui/dialogs/CQvDlg.h"

namespace platform::db {
class Database;
}

class CMonthCloseDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 879;
    enum ControlId { kMonthLabel = 1109 };

    explicit CMonthCloseDlg(platform::db::Database& database, QWidget* parent = nullptr);

    // The month to close, "01" to "12" ("13" once the year is closed).
    const QString& GetMonth() const { return m_month; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    platform::db::Database& m_database;
    QString m_month;
};
