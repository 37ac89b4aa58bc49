/*
 * Keeps one chooser for the whole program; installing another replaces it, and installing an empty
 * one makes ChooseAccount give false.
 */
#include "books/common/AccountChooser.h"

namespace {

AccountChooser& Hook() {
    static AccountChooser chooser;
    return chooser;
}

}  // namespace

void SetAccountChooser(AccountChooser chooser) {
    Hook() = std::move(chooser);
}

bool ChooseAccount(int moduleFlag, platform::db::Database& database, QString& code,
                   QWidget* parent) {
    return Hook() && Hook()(moduleFlag, database, code, parent);
}
