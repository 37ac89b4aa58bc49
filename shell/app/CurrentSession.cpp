#include "shell/app/CurrentSession.h"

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
