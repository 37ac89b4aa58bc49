#pragma once
// The data-file session of the running application, for code that is handed none. Without an
// application object (a module driven alone) there is no session and no operator.

#include <QString>

#include "core/session/Session.h"

class CDataFileSession;

CDataFileSession* CurrentSession();
// The logged-in operator's number; empty without a session.
QString CurrentOperatorNo();
// What the rules are told about the login, over the connection the caller works with: the open
// file's year and the logged-in operator (without an application: this year and no operator).
Session SessionOf(platform::db::Database& database);
// Whether the year file of the year before the logged-in one exists beside it, so that this year
// was carried forward from it; false without a session.
bool HasPreviousYearFile();
