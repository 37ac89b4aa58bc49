#pragma once
// A row of the operation log still to be written, made when its operation was done: the run's
// task, the operator who did it and the time (LogRowQueue.h).

#include <QString>

#include "shell/log/LogEntry.h"

struct QueuedLogRow {
    enum class Kind {
        Row,          // one QvLog row
        StartOfWork,  // the task found in the log or added to it, the row, the operator entered
        EndOfWork,    // the task's end time recorded, then the row unless `withRow` is false
    };
    Kind kind = Kind::Row;
    CLogEntry task;  // the run's task; its number is the one the log gave it, 0 before that
    QString operatorText;
    QString time;  // yyyymmddhhmmss
    int code = 0;
    QString note;
    bool withRow = true;  // false for the end of work of a log being switched off
};
