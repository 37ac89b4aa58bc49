#pragma once
// Dialog 882 "余额调节": the conditions of the bank reconciliation statement. The dates of a
// range within the open year, a lowest-level single-entry account that has rows this year, and
// the balance the bank's statement shows.
//
//   CXmReconcileDlg dialog(db, document->GetParameters(), parent);   // eight texts
//   QString start, end, code;
//   double balance = 0;
//   if (dialog.Run(start, end, code, balance)) BuildReconciliationRows(start, end, ...);

#include <QString>
#include <QStringList>

#include "ui/dialogs/CQvDlg.h"

namespace platform::db {
class Database;
}

class CXmReconcileDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 882;
    enum ControlId {
        kStartYear = 1105,
        kEndYear = 1220,
        kStartMonth = 1221,
        kEndMonth = 1222,
        kStartDay = 1223,
        kEndDay = 1224,
        kAccount = 1225,
        kBrowse = 1226,
        kBalance = 1227,
        kOk = 1228,
    };

    // parameters: start year, month, day, end year, month, day, account code, balance.
    CXmReconcileDlg(platform::db::Database& database, const QStringList& parameters,
                    QWidget* parent = nullptr);

    // Shows the dialog modally: 0 on cancel, 1 on OK with the values handed back.
    int Run(QString& startDate, QString& endDate, QString& accountCode, double& otherBalance);

    // After OK: the dates as yyyymmdd, the code as typed and the balance typed (0 for no number).
    QString GetStartDate() const;
    QString GetEndDate() const;
    const QString& GetAccount() const { return m_texts[6]; }
    double GetBalance() const;
    // The eight texts as typed, in the order of the parameters.
    QStringList GetTexts() const;

protected:
    // Without single-entry accounts the dialog says so and ends as cancelled.
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void Browse();

    platform::db::Database& m_database;
    QString m_texts[8];
};
