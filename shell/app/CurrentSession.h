#pragma once
// The data-file session of the running application, for code that is handed none. Without an
// application object (a module driven alone) there is no session and no operator.

#include <QString>

class CDataFileSession;

CDataFileSession* CurrentSession();
// The logged-in operator's number; empty without a session.
QString CurrentOperatorNo();
