#pragma once
// Session: what the caller of a rule of the books knows and the rule needs beside its tables: the
// open year data file's connection, the year the file keeps and the operator at work. The rules ask
// nothing of the application; a dialog builds the value from the login
// (shell/app/CurrentSession.h), a test or a tool from what it opened itself. There is no value
// without a connection, and the operator is stated by whoever makes one, so a rule never runs on an
// operator nobody gave it.
//
//   const Session session{database, 2007, QStringLiteral("102")};
//   PrepareNewVoucher(header, QString(), session);   // preparer 102, a date of 2007

#include <QString>

namespace platform::db {
class Database;
}

struct Session {
    platform::db::Database& database;
    int year = 0;
    QString operatorNo;
};
