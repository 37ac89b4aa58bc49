/*
 * Reaches the login context through the application object anew on each call, so an answer follows
 * the session's present file and operator, and each lookup tests for a null session before reading
 * from it.
 */
#include "shell/app/CurrentSession.h"

#include "platform/io/Clock.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/SystemApp.h"

CDataFileSession* CurrentSession() {
    CSystemApp* app = AfxGetApp();
    return app ? &app->GetSession() : nullptr;
}

QString CurrentOperatorNo() {
    CDataFileSession* session = CurrentSession();
    return session ? session->GetOperatorNo() : QString();
}

Session SessionOf(platform::db::Database& database) {
    CDataFileSession* session = CurrentSession();
    if (!session) return Session{database, platform::io::Today().year(), QString()};
    return Session{database, session->GetYear(), session->GetOperatorNo()};
}

bool HasPreviousYearFile() {
    CDataFileSession* session = CurrentSession();
    return session && !session->GetAdjacentYearFilePath(true).isEmpty();
}
