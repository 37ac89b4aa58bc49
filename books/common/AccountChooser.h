#pragma once
// How the ledger reports' query dialogs let the user pick an account ("浏览..."): the account
// dialog of the ledger in its query mode, installed where it is built; tests install their own.

#include <QString>
#include <functional>

class QWidget;

namespace platform::db {
class Database;
}

// Gives false when the user cancels (or nothing is installed); on true `code` holds the chosen
// account. moduleFlag 1: the general ledger's chart, 0: the single-entry ledger's.
using AccountChooser = std::function<bool(int moduleFlag, platform::db::Database& database,
                                          QString& code, QWidget* parent)>;
void SetAccountChooser(AccountChooser chooser);
bool ChooseAccount(int moduleFlag, platform::db::Database& database, QString& code,
                   QWidget* parent);
