#pragma once
// CCurrencyEditDlg (865) adds or modifies one currency, CRateEditDlg (864) one exchange rate of a
// currency. Each checks its fields in order, writes the row and its log row before it closes
// with OK; a refusal keeps it open at the field concerned. The currency list runs one object
// again and again while adding, so each new currency starts from the name and account typed for
// the one before, and each new rate from the one before. A save that ends in an engine error
// says whether the file nevertheless holds it, read back from the file: a stored one closes the
// dialog as a save does, one not stored keeps it open for another try.

#include "ledger/currencies/CurrencyStore.h"
#include "ui/dialogs/CPosMemoryDlg.h"

namespace platform::db {
class Database;
}

class CCurrencyEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 865;
    enum ControlId { kCode = 1031, kName = 1032, kAccount = 1033, kConfirm = 1034 };
    enum Mode { kModify = 0, kAdd = 1 };

    CCurrencyEditDlg(platform::db::Database& database, const ThreeTextRecord& currency, Mode mode,
                     QWidget* parent = nullptr);

    // After OK, the currency written.
    const ThreeTextRecord& GetResult() const { return m_result; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    // Whether the file holds m_result as the save writes it, read back after an engine error.
    bool IsCurrencyStored();

    platform::db::Database& m_database;
    Mode m_mode;
    QString m_oldCode;
    QString m_code;
    QString m_name;
    QString m_account;
    ThreeTextRecord m_result;
};

class CRateEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 864;
    enum ControlId {
        kYear = 1009,
        kMonth = 1062,
        kDay = 1063,
        kForeign = 1010,
        kHome = 1011,
        kConfirm = 1012
    };
    enum Mode { kModify = 0, kAdd = 1 };

    CRateEditDlg(platform::db::Database& database, const QString& currencyCode,
                 const ExchangeRateRecord& rate, Mode mode, QWidget* parent = nullptr);

    // After OK, the rate written.
    const ExchangeRateRecord& GetResult() const { return m_result; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    // Whether the file holds m_result as the save writes it, read back after an engine error.
    bool IsRateStored();

    platform::db::Database& m_database;
    QString m_currency;
    ExchangeRateRecord m_template;
    Mode m_mode;
    QString m_oldDate;
    QString m_year, m_month, m_day, m_foreign, m_home;
    ExchangeRateRecord m_result;
};
