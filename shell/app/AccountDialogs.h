#pragma once
// The account dialog (860) of the general ledger is where every module picks accounts and where
// the account books take their query conditions; it is built in ledger/, above the modules that
// use it and above the shell. The ledger fills this table when it installs its dialogs, the other
// modules open the dialog through it:
//
//   QString code = edit->text().trimmed();
//   if (ChooseAccount(1, database, 1, code, this)) edit->setText(code);
//
// With nothing installed, choosing gives false and the query leaves its conditions as they were.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform::db {
class Database;
}

// The query conditions of an account book, given to the dialog and taken back after OK.
struct AccountBookQuery {
    QString account;      // the book's account: the start code, after OK the text typed or chosen
    QString period;       // four-digit year, two-digit start and end month
    QString startMonth;   // after OK
    QString endMonth;     // after OK
    int flagA = 0;        // unreviewed vouchers (1052) and the other account (1057)
    int flagB = 1;        // this account's own rows (1054)
    int multiColumn = 0;  // 1012
    int hideEmpty = 0;    // 1013
    bool severalAccounts = false;  // the whole selection is taken (selectedCodes)
    QStringList selectedCodes;     // after OK, with severalAccounts
};

// Whose the start code of a chooser is. A code the person typed elsewhere (a voucher cell, a
// field) that no account has opens the chooser with no row selected and says so until a row is
// chosen. A code the program proposes itself (a stored default) that no account has opens it
// with no row selected and says nothing: the person did not type it.
enum class StartCode { kTyped, kProposed };

struct AccountDialogs {
    // Opens the chart of the ledger (1 general ledger, 0 single-entry ledger) in choose mode (0
    // browse only, 1 accounts without sub-accounts, 2 any account, 3 as 2 with typed codes) at
    // `code`; on OK `code` becomes the chosen account and the result is true.
    std::function<bool(int ledgerKind, platform::db::Database*, int chooseMode, QString& code,
                       QWidget* parent, StartCode start)>
        choose;
    // The query conditions of an account book; true after OK.
    std::function<bool(int ledgerKind, platform::db::Database*, AccountBookQuery& query,
                       QWidget* parent)>
        queryBook;
};

// The dialogs the ledger installed; empty ones until it does.
AccountDialogs& GetAccountDialogs();

// Through the installed dialogs; false when nothing is installed or the user cancels.
bool ChooseAccount(int ledgerKind, platform::db::Database* database, int chooseMode, QString& code,
                   QWidget* parent = nullptr, StartCode start = StartCode::kTyped);
bool QueryAccountBook(int ledgerKind, platform::db::Database* database, AccountBookQuery& query,
                      QWidget* parent = nullptr);
