#pragma once
// The two edit dialogs of entry templates: dialog 874 (CEntryTemplateEditDlg) for a template's
// number, name and fetch flag, dialog 873 (CEntryTemplateLineEditDlg) for one template line. Each
// writes through the entry-template storage on "&S.确认" and closes with OK only when the write
// went through; a number that is taken keeps the dialog open with the focus on the number.
//
//   CEntryTemplateEditDlg edit(db, current, true, this);   // add mode proposes the next number
//   if (edit.DoModal() == IDOK) ... edit.m_record is stored

#include "ledger/templates/model/EntryTemplates.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CMaskedEdit;
class CMaskedTextEdit;
class QComboBox;
class QRadioButton;

class CEntryTemplateEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 874;
    enum ControlId { kNumber = 1028, kName = 1029, kFlag = 1035, kConfirm = 1030 };
    // A proposed number never exceeds this.
    static constexpr int kHighestNumber = 999;

    CEntryTemplateEditDlg(platform::db::Database& db, const EntryTemplateRecord& record, bool add,
                          QWidget* parent = nullptr);

    EntryTemplateRecord m_record;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    platform::db::Database& m_db;
    bool m_add;
    QString m_oldNumber;
    CMaskedEdit* m_number;
    CMaskedEdit* m_name;
    QComboBox* m_flag;
};

class CEntryTemplateLineEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 873;
    enum ControlId {
        kLine = 1019,
        kMemo = 1020,
        kAccount = 1021,
        kAccountButton = 1027,
        kAllSubAccounts = 1036,
        kUsedSubAccounts = 1037,
        kDebit = 1022,
        kCredit = 1023,
        kAmount = 1024,
        kQuantity = 1025,
        kConfirm = 1026,
    };

    CEntryTemplateLineEditDlg(platform::db::Database& db, const QString& templateNumber,
                              const EntryTemplateLineRecord& line, bool add,
                              QWidget* parent = nullptr);

    EntryTemplateLineRecord m_line;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    // "…": the account dialog over the ledger chart, any level, starting at the pattern.
    void ChooseAccount();

    platform::db::Database& m_db;
    QString m_templateNumber;
    bool m_add;
    QString m_oldLine;
};
