#pragma once
// The report passwords: a modify-right password (needed to open a report for editing, and to
// change or delete it in the report tree) and a read-only password (needed to open it for
// reading). Both are at most 20 digits and ASCII letters, compared exactly, so upper and lower
// case differ; an empty one is no password.
//
//   CReportPasswordDlg ask(report.sNa, report.sWritePsd, this);      // dialog 835
//   if (ask.DoModal() != IDOK) ...                                    // cancelled
//   CPasswordSetDlg set(pathName, report.sReadPsd, report.sWritePsd, this);  // dialog 836
//   if (set.DoModal() == IDOK) { report.sReadPsd = set.m_newRead; ... }
//
// Dialog 836 runs dialog 837 to confirm the passwords being changed. A read-only password set
// alone becomes the modify-right password too (after the user agrees), so that a report
// protected for reading is never open for editing without a password.

#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;

namespace report_passwords {
// The filter of every password field and its length.
extern const QString kFilter;
constexpr int kMaxLength = 20;
}  // namespace report_passwords

// Dialog 835 "密码": asks for one password; OK only with the right one.
class CReportPasswordDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 835;
    static constexpr int kPrompt = 1046;
    static constexpr int kPassword = 1045;

    CReportPasswordDlg(const QString& reportName, const QString& expected,
                       QWidget* parent = nullptr);

    QString m_prompt;
    QString m_expected;
    QString m_entered;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    CMaskedEdit* m_edit;
};

// Dialog 837 "确认密码": the passwords being changed typed once more; a field whose password
// is not changed is disabled.
class CPasswordConfirmDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 837;
    static constexpr int kConfirmWrite = 1045;
    static constexpr int kConfirmRead = 1057;

    CPasswordConfirmDlg(const QString& newRead, const QString& newWrite, QWidget* parent = nullptr);

    QString m_newRead;
    QString m_newWrite;
    QString m_confirmRead;
    QString m_confirmWrite;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;
};

// Dialog 836 "密码设置": sets both passwords. After OK the caller stores m_newRead and
// m_newWrite in the report (they take effect when it is saved); after cancel nothing changes.
class CPasswordSetDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 836;
    static constexpr int kPath = 1056;
    static constexpr int kWrite = 1045;
    static constexpr int kRead = 1054;
    static constexpr int kConfirm = 1055;

    CPasswordSetDlg(const QString& pathName, const QString& read, const QString& write,
                    QWidget* parent = nullptr);

    QString m_oldRead;
    QString m_oldWrite;
    QString m_pathName;
    QString m_newRead;
    QString m_newWrite;
    // The field that had the focus last (kWrite or kRead).
    int m_lastFocus = kWrite;

    void OnOK() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Nothing changed" closes the dialog as cancelled from inside the validation.
    bool m_closeCancelled = false;
};
