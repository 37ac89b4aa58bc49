#pragma once
// The login as a formula sees it, for code that is handed no Session: the open year data file and
// the logged-in operator's name. The application installs its answers when it starts and takes
// them back when it ends; a calculator asks here instead of reaching for the application. Without
// them (a test or a tool driving the rules alone) there is no open file and no operator.
//
//   InstallCurrentLogin({[this] { return m_session.GetDatabase(); },
//                        [this] { return m_session.GetOperatorName(); }});
//   if (platform::db::Database* open = LoggedInDataFile()) ...
//   InstallCurrentLogin({});   // when the application goes

#include <QString>
#include <functional>

namespace platform::db {
class Database;
}

struct CurrentLogin {
    // The open year data file; null while none is open.
    std::function<platform::db::Database*()> dataFile;
    // The logged-in operator's name.
    std::function<QString()> operatorName;
};

// Replaces what was installed; an empty value leaves no login.
void InstallCurrentLogin(CurrentLogin login);

// The open year data file; null without a login.
platform::db::Database* LoggedInDataFile();
// The logged-in operator's name; empty without a login.
QString LoggedInOperatorName();
