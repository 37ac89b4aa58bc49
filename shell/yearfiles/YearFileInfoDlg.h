#pragma once
// CYearFileInfoDlg: dialog 816 "年度文件信息". Shows the open year data file's header; the
// administrator changes the unit name, supervisor, identity code and legal representative, and
// switches the operation log on or off. Everything is written on OK, nothing on cancel.

#include "ui/dialogs/CQvDlg.h"

class CDataFileSession;
class QRadioButton;

namespace platform::db {
class Database;
}

class CYearFileInfoDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 816;
    enum ControlId {
        kLogOn = 1067,
        kLogOff = 1068,
        kUnitName = 1105,
        kFilePath = 1147,
        kYear = 1148,
        kSupervisor = 1150,
        kIdentityCode = 1151,
        kLegalRepresentative = 1152,
    };

    CYearFileInfoDlg(CDataFileSession& session, platform::db::Database& database,
                     QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    // OK is enabled when something changed and the unit name and supervisor are not empty.
    void UpdateOkButton();
    void ApplyLogSwitch(bool on);

    CDataFileSession& m_session;
    platform::db::Database& m_database;
    QString m_unitName;
    QString m_supervisor;
    QString m_identityCode;
    QString m_legalRepresentative;
    QRadioButton* m_logOn;
    QRadioButton* m_logOff;
};
