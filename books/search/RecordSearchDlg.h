#pragma once
// CRecordSearchDlg: dialog 871 "模糊账页条件", the conditions of the ledger record search: a range
// of months, an account with its sub-accounts, the side, an amount or a range of amounts and a
// text of the memo. It opens with the nine saved parameters of the search and, on "打开" (1188),
// checks the conditions in a fixed order (the first failure keeps it open with the focus on its
// field), counts the lines they find and refuses a search that finds none.
//
//   CRecordSearchDlg dialog(params, 1, db);
//   QString condition, select;
//   if (dialog.Run(condition, select)) ...   // dialog.Conditions() holds what was chosen

#include "books/search/model/SearchConditions.h"
#include "core/text/TextArray.h"
#include "ui/dialogs/CQvDlg.h"

class CRecordSearchDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 871;
    enum ControlId {
        kYear = 1005,
        kFirstMonth = 1112,
        kLastMonth = 1113,
        kCode = 1019,
        kBrowse = 1192,
        kMemo = 1018,
        kFirstAmount = 1187,
        kSecondAmount = 1105,
        kDebit = 1183,
        kCredit = 1184,
        kAutomatic = 1185,
        kByDate = 1190,
        kByAccount = 1191,
        kOpen = 1188,
    };

    // params: memo, code, first amount, second amount, year, first month, last month, sort ("0"
    // by date), side ("1" debit, "2" credit, else both). moduleFlag 1: general ledger.
    CRecordSearchDlg(const CTextArray& params, int moduleFlag, platform::db::Database& database,
                     QWidget* parent = nullptr);

    // Shows the dialog; on OK the readable condition and the result select.
    bool Run(QString& condition, QString& select);
    const SearchConditions& Conditions() const { return m_conditions; }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    void UpdateButtons();
    void OnCodeChanged();
    void OnBrowseAccount();
    bool Refuse(const QString& text, int control);

    int m_moduleFlag;
    platform::db::Database& m_database;
    SearchConditions m_conditions;
    CTextArray m_initial;
};
