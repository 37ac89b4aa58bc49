#pragma once
// CCurrencyDlg: dialog 863 "外币币种设置...", the currencies of the year (upper list) and the
// exchange rates of the selected one (lower list). "&A.增加", "&R.修改", "&D.删除" and Enter act
// on the active list, the one that last had the focus; a marker beside the lists shows which.
// Currencies can be copied into another year data file; every change writes a log row.
//
//   CCurrencyDlg dialog(db);
//   dialog.DoModal();

#include "ledger/currencies/CurrencyStore.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/lists/CQvListCtrl.h"

class QLabel;
class CCurrencyDlg;

namespace platform::db {
class Database;
}

class CCurrencyListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 521;

    CCurrencyListCtrl(platform::db::Database& database, CCurrencyDlg& dialog,
                      QWidget* parent = nullptr);

    void FillList();
    const CThreeTextArray& GetCurrencies() const { return m_currencies; }
    void SelectOnly(int row);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override { OnModify(); }
    void OnNew() override;
    void OnModify() override;
    // Currencies that accounts use stay; the user is told which.
    void OnDelete() override;
    void OnPaste() override;
    void OnSelectAll() override;

private:
    platform::db::Database& m_database;
    CCurrencyDlg& m_dialog;
    CThreeTextArray m_currencies;
};

class CRateListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    CRateListCtrl(platform::db::Database& database, CCurrencyDlg& dialog,
                  QWidget* parent = nullptr);

    // Shows the rates of the currency.
    void SetCurrency(const QString& code);
    const QString& GetCurrency() const { return m_currency; }
    void FillList();
    const CExchangeRateArray& GetRates() const { return m_rates; }
    void SelectOnly(int row);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    int GetColumnFormat(int column) override { return column == 0 ? 0 : 1; }
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override { OnModify(); }
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;

private:
    platform::db::Database& m_database;
    CCurrencyDlg& m_dialog;
    QString m_currency;
    CExchangeRateArray m_rates;
};

class CCurrencyDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 863;
    enum ControlId {
        kCurrencies = 1032,
        kRates = 1033,
        kMarker = 1034,
        kNew = 1030,
        kModify = 1036,
        kDelete = 1037
    };

    explicit CCurrencyDlg(platform::db::Database& database, QWidget* parent = nullptr);
    ~CCurrencyDlg() override;

    CCurrencyListCtrl* GetCurrencyList() const { return m_currencies; }
    CRateListCtrl* GetRateList() const { return m_rates; }
    bool IsCurrencyListActive() const { return m_currencyActive; }
    void SetCurrencyListActive(bool active);
    void UpdateButtons();
    // The rate list follows the selected currency; no selection leaves the rates shown.
    void FollowSelectedCurrency();

protected:
    bool OnInitDialog() override;
    // Enter modifies the one row selected in the active list, else says why not ("未选择币种！",
    // "只能选择一个汇率！"); the dialog closes only with "&X.关闭".
    bool ValidateData() override;

private:
    void DrawMarker();
    CQvListCtrl* ActiveList() const;
    // What a row of the active list is, for the refusals that name it ("未选择汇率！").
    QString ActiveRowName() const;

    platform::db::Database& m_database;
    CCurrencyListCtrl* m_currencies;
    CRateListCtrl* m_rates;
    QLabel* m_marker;
    bool m_currencyActive = true;
};
