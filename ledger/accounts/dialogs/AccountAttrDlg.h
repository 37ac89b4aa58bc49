#pragma once
// CAccountAttrDlg: dialog 862 "账户属性设置、修改", the auxiliary accounting (quantity and amount
// with a unit, or foreign currency with a currency) and the multi-column book settings of one or
// several accounts of one level. For several accounts it shows what they have in common, leaves
// undecided (a three-state box, an empty unit) what differs, and changes only what the user
// decided: OK with an untouched undecided value keeps each account's own value.
//
//   CAccountAttrDlg attributes(AccountChart::kGeneralLedger, db, "1001", {"1001-1", "1001-2"},
//   owner); if (attributes.DoModal() == IDOK) ...   // the accounts are rewritten

#include <QStringList>

#include "ledger/accounts/ZwSubt.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CMaskedEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace platform::db {
class Database;
}

class CAccountAttrDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 862;
    enum ControlId {
        kUnit = 1001,
        kQuantity = 1038,
        kCurrency = 1039,
        kCurrencyList = 1040,
        kMultiColumn = 1041,
        kWidth = 1044,
        kWidthSpin = 1045,
        kDebitColumn = 1048,
    };

    CAccountAttrDlg(AccountChart chart, platform::db::Database& database, const QString& levelCode,
                    const QStringList& codes, QWidget* parent = nullptr);
    ~CAccountAttrDlg() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void FillCurrencyList();
    void ShowSingle();
    void ShowSeveral();
    void ApplyEnabling();
    void SelectCurrency(const QString& code);
    // The code of the selected currency item (its text up to the first blank), or empty.
    QString SelectedCurrency() const;

    AccountChart m_chart;
    platform::db::Database& m_database;
    QString m_sLevelCode;
    QStringList m_codes;
    bool m_bMultiColumnSettings = false;
    bool m_bHasCurrencies = false;
    QString m_sUnit;
    // Which columns OK applies: texts "1"/"0", longs 1/0.
    CZwSubt m_mask;

    QCheckBox* m_quantity;
    CMaskedEdit* m_unit;
    QCheckBox* m_currency;
    QComboBox* m_currencyList;
    QCheckBox* m_multiColumn;
    QCheckBox* m_debitColumn;
    QLineEdit* m_width;
};
