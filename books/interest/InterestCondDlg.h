#pragma once
// CInterestCondDlg: dialog 866, the conditions of the interest calculation: the interest range
// (start and end day), the account whose sub-accounts are listed, the rate in the unit of its
// kind, the day count (equal or actual months), the balance direction, the depth and the state
// options of the ledger.
//
//   CInterestCondDlg dialog(true, db, code, start, end, kind, rate, 1, 1, 0, 0, 1, 0);
//   if (dialog.Run(code, start, end, debit, thirty, rate, kind)) levels = dialog.m_allLevels ...
//
// A year without accounts or without posted entries ends the dialog as cancelled with a word.

#include "ui/dialogs/CQvDlg.h"

namespace platform::db {
class Database;
}

class CInterestCondDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 866;
    enum ControlId {
        kStartYear = 1105,
        kStartMonth = 1201,
        kStartDay = 1202,
        kEndYear = 1203,
        kEndMonth = 1204,
        kEndDay = 1205,
        kCode = 1211,
        kBrowse = 1212,
        kRate = 1206,
        kRateKind = 1000,
        kThirtyDayMonths = 1207,
        kActualMonths = 1208,
        kDebit = 1209,
        kCredit = 1210,
        kNextLevel = 1045,
        kAllLevels = 1046,
        kIncludeUnreviewed = 1052,
        kOwnRows = 1054,
        kOtherRows = 1057,
        kSkipZero = 1008,
        kConfirm = 1200,
    };

    // generalLedger: the chart SUBT and entries P0, else XM and PX. dailyRate is per mille per
    // day; it is shown in the unit of rateKind.
    CInterestCondDlg(bool generalLedger, platform::db::Database& database,
                     const QString& accountCode, const QString& startDate, const QString& endDate,
                     int rateKind, double dailyRate, int debitDirection, int thirtyDayMonths,
                     int allLevels, int firstStatusFlag, int secondStatusFlag, int skipZero,
                     QWidget* parent = nullptr);

    // Shows the dialog; false when cancelled, else the conditions (dates "yyyymmdd", the rate
    // per day) are handed back.
    bool Run(QString& accountCode, QString& startDate, QString& endDate, int& debitDirection,
             int& thirtyDayMonths, double& dailyRate, int& rateKind);
    // After OK, the dates and rate as Run hands them back.
    void ReadResults(QString& accountCode, QString& startDate, QString& endDate,
                     int& debitDirection, int& thirtyDayMonths, double& dailyRate,
                     int& rateKind) const;

    int m_allLevels;
    int m_firstStatusFlag;
    int m_secondStatusFlag;
    int m_skipZero;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void OnRateKindChosen();
    void OnBrowseAccount();

    bool m_generalLedger;
    platform::db::Database& m_database;
    QString m_accountCode;
    QString m_startYear, m_startMonth, m_startDay;
    QString m_endYear, m_endMonth, m_endDay;
    QString m_rateText;
    int m_rateKind;
    int m_debitDirection;
    int m_thirtyDayMonths;
    int m_otherRowsFlag;
    bool m_loading = false;
};
