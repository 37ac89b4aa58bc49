#pragma once
// The operators of a year data file (table OPR: number, name, password) as every operator list
// reads them, and the rights they hold (table PWR: one row per operator and right code).
// Operator numbers are three-digit texts, compared and sorted as texts; "101" is the
// administrator.

#include <QString>

#include "core/text/Containers.h"
#include "shell/app/Rights.h"

namespace platform::db {
class Database;
}

struct OperatorRecord {
    QString number;
    QString name;
    QString password;  // as typed; empty when there is none

    friend bool operator==(const OperatorRecord&, const OperatorRecord&) = default;
};

class COperatorArray : public CGrowableArray<OperatorRecord> {};

// True when OPR has the number: the record then gets its name and password. Otherwise the record
// keeps the number and the other texts stay as they were.
bool LoadOperator(const QString& number, OperatorRecord& record, platform::db::Database& database);
// Appends every operator in number order, the administrator only when asked; the array's size.
int LoadOperators(COperatorArray& operators, platform::db::Database& database,
                  bool withAdministrator);
// How many PWR rows give the operator the right.
int CountOperatorRight(const QString& number, const QString& rightCode,
                       platform::db::Database& database);
// The index of the first record with the number; 0 when there is none.
int FindOperatorIndex(const QString& number, const COperatorArray& operators);
// The entry an operator list shows for the operator: number, "_", name.
QString OperatorEntryText(const OperatorRecord& record);
// The operator number of such an entry: the text before its first "_" (a number may be shorter
// than three characters, in another program's file or typed so), the whole text without one.
QString OperatorNumberOfEntry(const QString& entry);
// The number a new operator is offered: the highest number of the list plus one, three digits
// with leading zeros (numbers that are not above 0 are ignored).
QString ProposeOperatorNumber(const COperatorArray& operators);
