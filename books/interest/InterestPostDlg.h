#pragma once
// CInterestPostDlg: dialog 867, the date and memo under which the interest of the table is
// posted into the single-entry ledger. The date must lie within the business year of the open
// data file.
//
//   CInterestPostDlg dialog(db, endDate);
//   if (dialog.DoModal() == IDOK) dialog.GetDateAndMemo(date, memo);

#include "ui/dialogs/CQvDlg.h"

namespace platform::db {
class Database;
}

class CInterestPostDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 867;
    enum ControlId { kYear = 1105, kMonth = 1230, kDay = 1231, kMemo = 1232, kConfirm = 1229 };

    CInterestPostDlg(platform::db::Database& database, const QString& defaultDate,
                     QWidget* parent = nullptr);

    // After OK: the date "yyyymmdd" and the memo.
    void GetDateAndMemo(QString& date, QString& memo) const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void OnEdited();

    platform::db::Database& m_database;
    QString m_year, m_month, m_day, m_memo;
    QString m_date;
    bool m_loading = false;
};
