#pragma once
// The condition dialogs of the two single-entry entry documents: dialog 880 "按账户录入数据"
// (an account and a month of the year) and dialog 881 "按日期录入数据" (a day of the year). Each
// is given the document's four parameter texts, refuses what does not fit the open year with a
// message (caption "Qelmar软件", exclamation icon) and the focus on the control at fault, and
// after OK gives the document what it opens.
//
//   CXmByAccountDlg dialog(db, {"2007", "3", "1001", "0"}, parent);
//   if (dialog.DoModal() == IDOK) open(dialog.GetAccount(), dialog.GetMonthText(), ...);

#include <QString>
#include <QStringList>

#include "ui/dialogs/CQvDlg.h"

namespace platform::db {
class Database;
}

class CXmByAccountDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 880;
    enum ControlId {
        kReadOnly = 1000,
        kAccount = 1105,
        kBrowse = 1193,
        kYear = 1194,
        kMonth = 1195,
        kOpen = 1196,
    };
    // parameters: year, month, account code, read-only flag ("1" read-only).
    CXmByAccountDlg(platform::db::Database& database, const QStringList& parameters,
                    QWidget* parent = nullptr);

    const QString& GetYear() const { return m_year; }
    const QString& GetMonth() const { return m_month; }
    const QString& GetAccount() const { return m_account; }
    // yyyymm of the year and month typed.
    QString GetMonthText() const;
    // "1" read-only, "0" editable.
    QString GetReadOnlyFlag() const {
        return m_readOnly ? QStringLiteral("1") : QStringLiteral("0");
    }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void UpdateOpenButton();
    void Browse();

    platform::db::Database& m_database;
    QString m_year;
    QString m_month;
    QString m_account;
    int m_readOnly = 0;
};

class CXmByDateDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 881;
    enum ControlId {
        kReadOnly = 1001,
        kYear = 1105,
        kMonth = 1197,
        kDay = 1198,
        kOpen = 1199,
    };

    // parameters: year, month, day, read-only flag ("0" editable, anything else read-only).
    CXmByDateDlg(platform::db::Database& database, const QStringList& parameters,
                 QWidget* parent = nullptr);

    // yyyymmdd of the day typed.
    QString GetDate() const;
    // "0" editable, "1" read-only.
    QString GetReadOnlyFlag() const {
        return m_readOnly ? QStringLiteral("1") : QStringLiteral("0");
    }

protected:
    // Without single-entry accounts the dialog says so and ends as cancelled.
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    platform::db::Database& m_database;
    QString m_year;
    QString m_month;
    QString m_day;
    int m_readOnly = 0;
};
