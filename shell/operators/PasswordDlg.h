#pragma once
// CPasswordDlg: dialog 812 "操作员口令设置", where the logged-in operator changes his own
// password: first the old password (phase 0), then the new one twice (phase 1). Entering nothing
// twice removes the password.

#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;
class QLabel;

namespace platform::db {
class Database;
}

class CPasswordDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 812;
    enum ControlId {
        kPasswordEdit = 1005,
        kConfirmEdit = 1006,
        kPasswordLabel = 1065,
        kConfirmLabel = 1066
    };

    CPasswordDlg(platform::db::Database& database, const QString& operatorNo,
                 QWidget* parent = nullptr);

    int GetPhase() const { return m_phase; }

protected:
    bool OnInitDialog() override;
    // Phase 0 checks the old password and moves on to phase 1; phase 1 writes the new one.
    bool ValidateData() override;

private:
    bool CheckOldPassword();
    bool ChangePassword();

    platform::db::Database& m_database;
    QString m_operatorNo;
    int m_phase = 0;
    CMaskedEdit* m_password;
    CMaskedEdit* m_confirm;
    QLabel* m_passwordLabel;
    QLabel* m_confirmLabel;
};
