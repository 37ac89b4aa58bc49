#pragma once
// The rules write their operation-log rows through one replaceable function, so that they need no
// application: the application installs the writer that adds the row for its logged-in operator
// and task; without a writer nothing is logged. Call it only after the change it reports has
// succeeded.
//
//   LogOperation(1, 4, QStringLiteral("03 月份结账"));   // module 1, operation 4

#include <QString>
#include <functional>

// Writes one row with the operation code (module × 100 + operation) and the note.
using LogWriter = std::function<void(int code, const QString& note)>;

// Installs the writer (an empty one: nothing is logged) and returns the previous one.
LogWriter SetLogWriter(LogWriter writer);

void LogOperation(int moduleNo, int operation, const QString& note);
