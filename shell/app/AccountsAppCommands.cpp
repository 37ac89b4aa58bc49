// The commands of the ledger modules' Settings menus (menu 309 of the general ledger, menu 310 of
// the single-entry ledger): each is enabled for the operators who hold its right and opens one
// dialog of a module on the open year data file (SettingsDialogs.h). The set-ups of the voucher
// generator (its data source, its relations, the generator in use) change what an open voucher
// window builds from, so they wait until no document window is open; the others run beside open
// windows. Until a module has filled in the opener of a dialog, its command
// stays disabled.

#include <functional>

#include "core/text/DateHelpers.h"
#include "platform/app/CommandTarget.h"
#include "shell/app/AccountsApp.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/app/SystemCommands.h"
#include "shell/log/LogEntry.h"
#include "shell/relations/VariableServices.h"

using platform::app::CommandState;
using platform::db::Database;

namespace {

// The general ledger's module number, whose right items some commands test.
constexpr int kLedgerModule = 1;

}  // namespace

void CAccountsApp::AddSettingsCommands() {
    // A command runs when its dialog is there, a year data file is open and the rule allows it.
    const auto on = [this](int id, std::function<bool()> installed,
                           std::function<void(Database&)> run, std::function<bool()> allowed) {
        Commands().On(
            id,
            [this, installed, run] {
                if (GetDataFileDatabase() && installed()) run(*GetDataFileDatabase());
            },
            [this, installed, allowed](CommandState& state) {
                state.Enable(GetDataFileDatabase() && installed() && allowed());
            });
    };
    const auto withoutDocument = [this](std::function<bool()> allowed) {
        return [this, allowed] { return allowed() && !IsDocumentWindowOpen(); };
    };
    const auto always = [] { return true; };
    const auto right = [this](const char* code) {
        return [this, code] { return HasRight(QString::fromLatin1(code)); };
    };
    const auto moduleRight = [](const char* item) {
        return [item] { return HasModuleRight(kLedgerModule, QString::fromLatin1(item)); };
    };
    const auto dialogs = [] { return &GetSettingsDialogs(); };
    const auto has = [dialogs](auto member) {
        return [dialogs, member] { return bool(dialogs()->*member); };
    };
    const auto open = [dialogs](SettingsDialogs::Opener SettingsDialogs::*member) {
        return [dialogs, member](Database& database) { (dialogs()->*member)(database); };
    };
    const auto accounts = [dialogs](int ledgerKind, bool openingBalances) {
        return [dialogs, ledgerKind, openingBalances](Database& database) {
            dialogs()->accounts(ledgerKind, database, openingBalances);
        };
    };

    const auto hasAccounts = has(&SettingsDialogs::accounts);
    on(shell::ID_ACCOUNTS, hasAccounts, accounts(1, false), always);
    on(shell::ID_OPENING_BALANCES, hasAccounts, accounts(1, true), right("0112"));
    on(shell::ID_SINGLE_ENTRY_ACCOUNTS, hasAccounts, accounts(0, false), always);
    on(shell::ID_SINGLE_ENTRY_OPENING_BALANCES, hasAccounts, accounts(0, true), right("0212"));
    on(shell::ID_CURRENCIES, has(&SettingsDialogs::currencies), open(&SettingsDialogs::currencies),
       right("0002"));
    on(shell::ID_VOUCHER_CATEGORIES, has(&SettingsDialogs::voucherCategories),
       open(&SettingsDialogs::voucherCategories), right("0120"));
    on(shell::ID_ENTRY_TYPES, has(&SettingsDialogs::entryTypes), open(&SettingsDialogs::entryTypes),
       moduleRight("32"));
    on(
        shell::ID_ENTRY_TEMPLATES, has(&SettingsDialogs::entryTemplates),
        [dialogs](Database& database) { dialogs()->entryTemplates(database, 0); }, right("0121"));
    on(
        shell::ID_VARIABLES, [] { return GetVariableServices() != nullptr; },
        [](Database& database) {
            if (GetVariableServices()->EditVariables(database, kLedgerModule, 0))
                WriteLogRow(kLedgerModule, 7, QStringLiteral("修改分录模板变量表"));
        },
        right("0123"));
    on(shell::ID_GENERATOR_SOURCE, has(&SettingsDialogs::generatorSource),
       open(&SettingsDialogs::generatorSource), withoutDocument(moduleRight("26")));
    on(shell::ID_GENERATOR_RELATION, has(&SettingsDialogs::generatorRelation),
       open(&SettingsDialogs::generatorRelation), withoutDocument(moduleRight("27")));
    on(shell::ID_CHOOSE_GENERATOR, has(&SettingsDialogs::generatorSelect),
       open(&SettingsDialogs::generatorSelect), withoutDocument(moduleRight("28")));
    on(shell::ID_MONTH_CLOSE, has(&SettingsDialogs::monthClose), open(&SettingsDialogs::monthClose),
       right("0119"));
    on(
        shell::ID_DEPRECIATION, has(&SettingsDialogs::depreciation),
        [dialogs](Database& database) { dialogs()->depreciation(database, TodaysMonthText()); },
        moduleRight("31"));
}
