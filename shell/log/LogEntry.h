#pragma once
// The operation log's records. A CLogEntry is one task (one run of the program working with a
// year data file); WriteLogRow is the way every module writes a log row:
//
//     WriteLogRow(0, 3, QString());   // module 0, operation 3 "口令更改", written now
//
// Call it only after the change it reports has succeeded. Nothing is written while the log
// switch is off.

#include <QString>

#include "core/text/Containers.h"

class CLogEntry {
public:
    friend bool operator==(const CLogEntry&, const CLogEntry&) = default;

    qint32 nTask = 0;
    qint32 nThreadID = 0;
    QString sT1;  // start of the run's logging, yyyymmddhhmmss
    QString sT2;  // end; equal to sT1 until the end of work is recorded
    QString sComputer;
    QString sUser;
};

// Writes one row for the logged-in operator with this operation code (module × 100 + operation)
// and note.
void WriteLogRow(int code, const QString& note);
void WriteLogRow(int moduleNo, int operation, const QString& note);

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
