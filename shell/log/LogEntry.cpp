/*
 * Hands log rows to the application object; while there is none, a row is dropped.
 */
#include "shell/log/LogEntry.h"

#include "shell/app/SystemApp.h"

void WriteLogRow(int code, const QString& note) {
    if (CSystemApp* app = AfxGetApp()) app->WriteLogEntry(code, note);
}

void WriteLogRow(int moduleNo, int operation, const QString& note) {
    WriteLogRow(moduleNo * 100 + operation, note);
}
