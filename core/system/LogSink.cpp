/*
 * Holds one writer for the whole process and hands it each operation as a single code with its
 * note.
 */
#include "core/system/LogSink.h"

#include <utility>

namespace {

LogWriter& InstalledWriter() {
    static LogWriter writer;
    return writer;
}

}  // namespace

LogWriter SetLogWriter(LogWriter writer) {
    LogWriter previous = std::move(InstalledWriter());
    InstalledWriter() = std::move(writer);
    return previous;
}

// Operations must stay below 100: module 1 with 100 and module 2 with 0 both give 200.
void LogOperation(int moduleNo, int operation, const QString& note) {
    if (const LogWriter& writer = InstalledWriter()) writer(moduleNo * 100 + operation, note);
}
