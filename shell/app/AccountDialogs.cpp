/*
 * Holds the shared table of account dialogs and forwards requests to it. Each entry is tested
 * before the call because calling an empty std::function throws; an empty one gives false and
 * leaves code or query untouched.
 */
#include "shell/app/AccountDialogs.h"

AccountDialogs& GetAccountDialogs() {
    static AccountDialogs dialogs;
    return dialogs;
}

bool ChooseAccount(int ledgerKind, platform::db::Database* database, int chooseMode, QString& code,
                   QWidget* parent, StartCode start) {
    const AccountDialogs& dialogs = GetAccountDialogs();
    return dialogs.choose && dialogs.choose(ledgerKind, database, chooseMode, code, parent, start);
}

bool QueryAccountBook(int ledgerKind, platform::db::Database* database, AccountBookQuery& query,
                      QWidget* parent) {
    const AccountDialogs& dialogs = GetAccountDialogs();
    return dialogs.queryBook && dialogs.queryBook(ledgerKind, database, query, parent);
}
