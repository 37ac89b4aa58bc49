#include "shell/log/LogEntry.h"

#include "shell/app/SystemApp.h"

CLogEntry::CLogEntry(int code, const QString& note) {
    if (CSystemApp* app = AfxGetApp()) app->WriteLogEntry(code, note);
}

CLogEntry::CLogEntry(int moduleNo, int operation, const QString& note)
    : CLogEntry(moduleNo * 100 + operation, note) {}
