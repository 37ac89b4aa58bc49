#pragma once
// CAccountDlg: dialog 860, the account browser of both charts. Through it the accountant sets up
// the chart of accounts and the year's opening balances, and every other part of the program
// picks accounts from it. It shows one level of the chart at a time (the catalogue browser
// CCatalogDlg does the walking, choosing, cut, copy and paste) and answers the browser's hooks
// for accounts; new and modify open dialog 861, the attributes command dialog 862.
//
// Four uses, fixed by the constructor:
//
//   // Setting up the chart (opening balances: openingMode true).
//   CAccountDlg chart(AccountChart::kGeneralLedger, &db, 0, {}, false, false, 0, 1, 0, 0, owner);
//   chart.DoModal();
//
//   // Picking one account: choose mode 1 takes only accounts without sub-accounts, 2 any
//   // account, 3 as 2 and, in query mode, edit 1000 takes typed codes.
//   CAccountDlg pick(AccountChart::kGeneralLedger, &db, 1, cellCode, false, false, 0, 1, 0, 0,
//   owner); if (pick.DoModal() == IDOK) code = pick.GetChosenCode();
//
//   // Picking several accounts: GetSelectedCodes() after OK, the first is the chosen code.
//   pick.SetSeveralAccounts(true);
//
//   // The query conditions of an account book: period "yyyymmmm" (year, start and end month).
//   CAccountDlg query(AccountChart::kGeneralLedger, &db, 3, bookCode, true, false, flagA, flagB,
//   multiColumn, hideEmpty); query.SetQueryPeriod("20070112"); if (query.DoModal() == IDOK) ...
//   GetCurrentAccountText(), GetStartMonth(), GetFlagA() ...
//
// Without the operator's edit right of the module (0111, 0211 for the single-entry chart) the
// chart can be browsed and picked from but not changed.

#include <QStringList>

#include "ledger/accounts/AccountChart.h"
#include "ui/lists/CCatalogDlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class CMaskedEdit;

class CAccountDlg : public CCatalogDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 860;
    enum ControlId {
        kAccountText = 1000,
        kStartMonth = 1001,
        kList = 1002,
        kDelete = 1003,
        kDown = 1004,
        kNew = 1005,
        kModify = 1006,
        kClose = 1007,
        kPeriod = 1008,
        kEndMonth = 1009,
        kMonthTo = 1010,
        kMonthEnd = 1011,
        kMultiColumn = 1012,
        kHideEmpty = 1013,
        kDebitTotal = 1015,
        kCreditTotal = 1016,
        kBalance = 1017,
        kDebitLabel = 1018,
        kCreditLabel = 1019,
        kBalanceLabel = 1020,
        kOpen = 1021,
        kLevel = 1022,
        kAttributes = 1047,
        kUnreviewed = 1052,
        kThisAccount = 1054,
        kOtherAccount = 1057,
        // Says that the code the dialog was opened with is no account, until a row is chosen.
        kUnknownCodeNote = 1058,
    };
    // Commands of the account list beyond the shared list commands.
    // Private clipboard formats: rows of one chart cannot be pasted into the other.
    static constexpr unsigned kLedgerClipboardFormat = 520;
    static constexpr unsigned kSingleEntryClipboardFormat = 532;

    // chart: the general ledger's or the single-entry ledger's (AccountChart.h). chooseMode: 0
    // open only goes down a level, 1 accounts without sub-accounts, 2 any account, 3 as 2 with
    // typed codes in query mode. startCode: shown and selected at start (a trailing "-" is cut).
    // queryMode: the query conditions of a book (forces openingMode off). openingMode: the list
    // shows and edits opening balances. flagA: 1052 and 1057, flagB: 1054, multiColumn: 1012,
    // hideEmpty: 1013.
    CAccountDlg(AccountChart chart, platform::db::Database* database, int chooseMode,
                const QString& startCode, bool queryMode, bool openingMode, int flagA, int flagB,
                int multiColumn, int hideEmpty, QWidget* parent = nullptr);
    ~CAccountDlg() override;

    // Set before showing: the selection is returned whole (GetSelectedCodes).
    void SetSeveralAccounts(bool on) { m_bSeveralAccounts = on; }
    // Set before showing in query mode: four-digit year, two-digit start and end month.
    void SetQueryPeriod(const QString& period) { m_sQueryPeriod = period; }

    // Results after OK.
    QString GetChosenCode() const { return GetCurrentCode(); }
    const QString& GetCurrentAccountText() const { return m_sAccountText; }
    const QString& GetStartMonth() const { return m_sStartMonth; }
    const QString& GetEndMonth() const { return m_sEndMonth; }
    int GetFlagA() const { return m_nFlagA; }
    int GetFlagB() const { return m_nFlagB; }
    int GetMultiColumn() const { return m_nMultiColumn; }
    int GetHideEmpty() const { return m_nHideEmpty; }
    const QStringList& GetSelectedCodes() const { return m_selectedCodes; }

    bool HasEditRight() const { return m_bEditRight; }
    bool IsOpeningMode() const { return m_bOpeningMode; }
    bool IsQueryMode() const { return m_bQueryMode; }
    int GetRememberedDirection() const { return m_nDirection; }

    // --- Catalogue hooks -------------------------------------------------------------------------
    bool IsCommandAllowed(int id) override;
    void InitColumns() override;
    void FillList() override;
    void CustomizeListMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    int GetColumnFormat(int column) override;
    unsigned GetClipboardFormat() override;
    void OnChooseItem() override;
    bool CodeExists(const QString& code) override;
    bool IsReferenced(const QString& code) override;
    bool IsLowestLevel(const QString& code) override;
    bool HasLowerLevel(const QString& code) override;
    bool EditItem(QString& code, bool isNew) override;
    bool CanDelete(const QString& code) override;
    void DeleteItem(const QString& code) override;
    bool CopyItem(platform::db::Database& source, const QString& code, QString& newCode,
                  bool cut) override;
    void BeforeInitList() override;
    void AfterInitList() override;

    void OnOK() override;

protected:
    void DoDataExchange(bool save) override;

private:
    int ModuleNo() const { return ModuleOfChart(m_chart); }
    QStringList SelectedListCodes() const;
    void RefreshMultiColumnBoxes();
    void RunAttributes();
    void ChooseSelection();
    void OnCloseButton();
    void OnSelectionChanged();
    // Shows or hides, enabling or disabling with it.
    static void ShowControl(QWidget* control, bool on);

    AccountChart m_chart;
    bool m_bQueryMode;
    bool m_bOpeningMode;
    int m_nFlagA;
    int m_nOtherAccount;
    int m_nFlagB;
    int m_nMultiColumn;
    int m_nHideEmpty;
    bool m_bEditRight;
    int m_nDirection = 1;
    bool m_bSeveralAccounts = false;
    bool m_bReady = false;
    QString m_sQueryPeriod;
    QString m_sAccountText;
    QString m_sStartMonth;
    QString m_sEndMonth;
    QStringList m_selectedCodes;

    QLabel* m_level;
    QLabel* m_unknownCodeNote;
    CMaskedEdit* m_accountText;
    QPushButton* m_close;
    QWidget* m_strip;
    QLabel* m_totals[3];
    QCheckBox* m_multiColumn;
    QCheckBox* m_hideEmpty;
};
