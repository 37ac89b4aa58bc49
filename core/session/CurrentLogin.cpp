/*
 * Holds one login for the whole process, as functions called anew at each lookup; one that is not
 * set gives null or an empty text.
 */
#include "core/session/CurrentLogin.h"

#include <utility>

namespace {

CurrentLogin& Installed() {
    static CurrentLogin login;
    return login;
}

}  // namespace

void InstallCurrentLogin(CurrentLogin login) {
    Installed() = std::move(login);
}

platform::db::Database* LoggedInDataFile() {
    const CurrentLogin& login = Installed();
    return login.dataFile ? login.dataFile() : nullptr;
}

QString LoggedInOperatorName() {
    const CurrentLogin& login = Installed();
    return login.operatorName ? login.operatorName() : QString();
}
