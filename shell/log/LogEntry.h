#pragma once
// The operation log's records. A CLogEntry is one task (one run of the program working with a
// year data file) and also the way every Part writes a log row:
//
//     CLogEntry(0, 3, QString());   // module 0, operation 3 "口令更改", written now
//
// Construct it only after the change it reports has succeeded. Nothing is written while the log
// switch is off.

#include <QString>

#include "core/text/Containers.h"

class CLogEntry {
public:
    CLogEntry() = default;
    // Writes one row for the logged-in operator with this operation code (module × 100 +
    // operation) and note; the object stays empty.
    CLogEntry(int code, const QString& note);
    CLogEntry(int moduleNo, int operation, const QString& note);

    friend bool operator==(const CLogEntry&, const CLogEntry&) = default;

    qint32 nTask = 0;
    qint32 nThreadID = 0;
    QString sT1;  // start of the run's logging, yyyymmddhhmmss
    QString sT2;  // end; equal to sT1 until the end of work is recorded
    QString sComputer;
    QString sUser;
};

// One QvLog row as the log viewer reads it.
class CLogLine {
public:
    qint32 nTask = 0;
    QString sOp;  // operator text: name(number)
    QString sT;
    qint32 nTaskID = 0;  // operation code
    QString operationName;
    QString sNote;
};

class CLogEntryArray : public CGrowableArray<CLogEntry> {};
class CLogLineArray : public CGrowableArray<CLogLine> {};
