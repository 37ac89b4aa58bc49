#pragma once
// CSpecialPrintDlg (dialog 819 "特殊打印设置"): where the texts of pre-printed forms (cheques,
// vouchers on printed paper) are placed. The modules offer the forms; for the chosen form the
// dialog lists its print fields and shows its paper. "纸张" starts editing the paper, "确认"
// stores it ("未录入有效的纸张宽度！" for a text that does not begin with a number, "纸张太小！"
// for a width or length below 500) and "取消" goes back to the stored paper. Enter modifies the
// selected field; only Esc or the close box end the dialog. Everything is kept in the year data
// file given to the constructor.

#include <QString>

#include "ui/dialogs/CQvDlg.h"

class CPrintFieldListCtrl;
class QComboBox;
class QPushButton;

namespace platform::db {
class Database;
}

class CSpecialPrintDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 819;
    enum ControlId {
        kFormBox = 1000,
        kFieldList = 1004,
        kPaperBox = 1008,
        kPaperButton = 1009,
        kPaperCancelButton = 1010,
    };

    CSpecialPrintDlg(platform::db::Database* database, QWidget* parent = nullptr);
    ~CSpecialPrintDlg() override;

    CPrintFieldListCtrl* GetFieldList() const { return m_list; }
    bool IsEditingPaper() const { return m_bEditingPaper; }

    // Enter: modifies the selected field outside paper editing; never closes the dialog.
    void OnOK() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;

private:
    // The form number of the form box's selection; -1 without one.
    int ReadSelectedForm() const;
    void OnFormChosen();
    void OnPaperButton();
    void OnPaperCancel();
    // Shows the paper stored for the form.
    void ShowStoredPaper();
    void ShowPaperText();
    void UpdateControls();

    QPushButton* m_paperButton;
    QPushButton* m_paperCancelButton;
    CPrintFieldListCtrl* m_list;
    int m_nSelectedForm = -1;
    QComboBox* m_formBox;
    QComboBox* m_paperBox;
    QString m_paperText;
    bool m_bEditingPaper = false;
    platform::db::Database* m_database;
};
