#pragma once
// CBalanceQueryDlg: dialog 870 "账簿余额发生额查询", the conditions of the balances and turnover
// table: the date range within the business year, the account whose sub-accounts are listed
// (empty: the top of the chart), the depth, the state or side options of the ledger, the two
// drop options and the choice between the balance table and the balances and turnover table.
// The document builds it from its fields and reads the members back after IDOK:
//
//   CBalanceQueryDlg dialog(1, db, start, end, code, level, include, own, dropBalance,
//                           dropTurnover, !withTurnover);
//   if (dialog.DoModal() == IDOK) start = dialog.m_startDate, ...
//
// Without a chart in the year the dialog says "本年度尚未建立会计科目" and ends as cancelled.

#include "ui/dialogs/CQvDlg.h"

namespace platform::db {
class Database;
}

class CBalanceQueryDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 870;
    enum ControlId {
        kYear = 1106,
        kStartYear = 1072,
        kStartMonth = 1073,
        kStartDay = 1074,
        kEndYear = 1075,
        kEndMonth = 1076,
        kEndDay = 1077,
        kCode = 1080,
        kBrowse = 1029,
        kNextLevel = 1047,
        kAllLevels = 1048,
        kIncludeUnreviewed = 1052,
        kOwnSide = 1054,
        kOtherSide = 1057,
        kDropZeroBalance = 1060,
        kDropZeroTurnover = 1061,
        kBalanceTable = 1002,
        kTurnoverTable = 1003,
    };

    // moduleFlag: 1 general ledger (SUBT), 0 single-entry ledger (XM).
    CBalanceQueryDlg(int moduleFlag, platform::db::Database& database, const QString& startDate,
                     const QString& endDate, const QString& accountCode, const QString& levelText,
                     int includeFlag, int ownSideFlag, int dropZeroBalance, int dropZeroTurnover,
                     int balanceTable, QWidget* parent = nullptr);

    // The results after IDOK.
    QString m_startDate;  // yyyymmdd
    QString m_endDate;
    QString m_accountCode;
    QString m_levelText;  // "1" next level, "0" all levels
    int m_includeFlag;    // single-entry ledger: the other side's check
    int m_ownSideFlag;
    int m_dropZeroBalance;
    int m_dropZeroTurnover;
    int m_balanceTable;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void OnTableKind();
    void OnBrowseAccount();
    // Shows the message with the error icon and puts the focus on the control.
    bool Refuse(const QString& text, int control);
    // "yyyymmdd" of the three edits, or empty after a refusal.
    bool ReadDate(int yearId, const QString& which, QString& date);

    int m_moduleFlag;
    platform::db::Database& m_database;
    QString m_yearText;
    QString m_startYear, m_startMonth, m_startDay;
    QString m_endYear, m_endMonth, m_endDay;
    int m_otherSideFlag;
};
