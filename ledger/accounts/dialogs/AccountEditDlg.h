#pragma once
// CAccountEditDlg: dialog 861, opened by the account dialog (860) to add an account under its
// current level or to change an account's code and name and, in opening mode, the account's
// opening balance. Everything is written when OK is pressed; Cancel changes nothing.
//
//   CAccountEditDlg edit(AccountChart::kGeneralLedger, db, "1001", "", true, owner);   // a new
//   account under 1001 edit.SetOpeningMode(true); edit.SetDirection(1); if (edit.DoModal() == IDOK)
//   code = edit.GetFullCode();
//
// The opening block has three layouts: 0 hidden (not in opening mode, or an account with
// sub-accounts), 1 the amount alone, 2 quantity (or foreign amount), price (or rate) and amount.

#include <QString>

#include "ledger/accounts/AccountChart.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CMaskedEdit;
class QGridLayout;
class QLabel;
class QRadioButton;
class QWidget;

namespace platform::db {
class Database;
}

class CAccountEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 861;
    enum ControlId {
        kCode = 1023,
        kName = 1024,
        kDebit = 1025,
        kCredit = 1026,
        kQuantity = 1027,
        kPrice = 1028,
        kAmount = 1029,
        kUnit = 1031,
        kQuantityLabel = 1032,
        kPriceLabel = 1033,
        kAmountLabel = 1034,
        kDirectionFrame = 1035,
        kDirectionLabel = 1036,
        kPrefix = 1037,
    };

    // `levelCode` is the account dialog's level; `code` the account to modify, or in new mode
    // the selected row's code (its name and kind are proposed) or empty.
    CAccountEditDlg(AccountChart chart, platform::db::Database& database, const QString& levelCode,
                    const QString& code, bool isNew, QWidget* parent = nullptr);
    ~CAccountEditDlg() override;

    void SetOpeningMode(bool on) { m_bOpeningMode = on; }
    // The direction a new opening balance starts with: 1 debit, -1 credit.
    void SetDirection(int direction) { m_nDirection = direction == -1 ? -1 : 1; }

    // After OK: the account's full code and the direction chosen.
    const QString& GetFullCode() const { return m_sFullCode; }
    int GetDirection() const { return m_nDirection; }
    int GetLayout() const { return m_nLayout; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    int ModuleNo() const { return ModuleOfChart(m_chart); }
    void ShowOpeningRow();
    void ApplyLayout(const QString& kind);
    void HideOpeningBlock();
    void OnQuantityOrAmountLeft();
    void OnPriceLeft();
    bool SaveNew();
    bool SaveModified();
    // Writes the opening row; the message when business month 1 is not set.
    bool WriteOpening(double quantity, double amount);

    AccountChart m_chart;
    platform::db::Database& m_database;
    QString m_sLevelCode;
    QString m_sCode;
    bool m_bNew;
    bool m_bOpeningMode = false;
    int m_nDirection = 1;

    QString m_sPrefix;
    QString m_sCodeText;
    QString m_sName;
    QString m_sQuantity;
    QString m_sPrice;
    QString m_sAmount;
    QString m_sFormerName;
    double m_dFormerQuantity = 0;
    double m_dFormerAmount = 0;
    int m_nFormerDirection = 0;
    int m_nMaxSegment = 25;
    int m_nLayout = 0;
    bool m_bHasSubAccounts = false;
    QString m_sKind = QStringLiteral("0");
    QString m_sFullCode;

    QLabel* m_prefix;
    CMaskedEdit* m_code;
    CMaskedEdit* m_name;
    QWidget* m_openingBlock;
    QGridLayout* m_numbers;
    QLabel* m_directionLabel;
    QWidget* m_directionFrame;
    QRadioButton* m_debit;
    QRadioButton* m_credit;
    QLabel* m_quantityLabel;
    QLabel* m_priceLabel;
    QLabel* m_amountLabel;
    QLabel* m_unit;
    CMaskedEdit* m_quantity;
    CMaskedEdit* m_price;
    CMaskedEdit* m_amount;
};
