#pragma once
// The dialogs behind the Settings menus of the two ledger modules (menu 309 of the general ledger,
// menu 310 of the single-entry ledger) belong to the general ledger, the fixed-asset and the
// voucher-generator modules, which are built above the shell. Each module fills in the openers of
// its dialogs when it registers:
//
//   GetSettingsDialogs().currencies = [](platform::db::Database& database) {
//       CCurrencyDlg dialog(database, nullptr);
//       dialog.DoModal();
//   };
//
// The application's Settings commands call them with the arguments their menu items stand for;
// a command whose opener is not filled in stays disabled.

#include <QString>
#include <functional>

namespace platform::db {
class Database;
}

struct SettingsDialogs {
    using Opener = std::function<void(platform::db::Database&)>;

    // CAccountDlg (860): ledger kind (1 general ledger, 0 single-entry ledger), the database and
    // whether opening balances are shown and edited; the start code is empty and the other
    // constructor arguments are 0, 0, 1, 0, 0, 0.
    std::function<void(int ledgerKind, platform::db::Database&, bool openingBalances)> accounts;
    Opener currencies;         // CCurrencyDlg (863)
    Opener voucherCategories;  // CVoucherCategoryDlg (875)
    Opener entryTypes;         // CEntryTypeDlg (966)
    // CEntryTemplateDlg (872) with its choose flag (0: the templates are edited).
    std::function<void(platform::db::Database&, int chooseFlag)> entryTemplates;
    Opener monthClose;         // CMonthCloseDlg (879)
    Opener generatorSource;    // CGeneratorSourceDlg (942)
    Opener generatorRelation;  // CGeneratorRelationDlg (943)
    Opener generatorSelect;    // CGeneratorSelectDlg (944)
    // CDepreciationDlg (796) with the month as two digits, "01" to "12".
    std::function<void(platform::db::Database&, const QString& month)> depreciation;
};

// The openers the modules installed; empty ones until they do.
SettingsDialogs& GetSettingsDialogs();
