#pragma once
// The layout of the business data file as this program uses it: every table it reads or writes
// and the columns of each it names in its statements (the catalogues, the goods documents and
// settlements, the operators, the parameters, the tables a changed code is carried into). Another
// program makes the file; a file is checked against this once when it is opened, so that a file
// of another layout is refused with what it lacks, table by table, instead of failing list by
// list with the engine's text.
//
//   const QString missing = MissingOfDataFile(*dataSet);
//   if (!missing.isEmpty()) ... refuse the file, naming `missing`

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

struct DataFileTable {
    QString name;
    QStringList columns;
};

// The tables in the order they are named to the user. The goods documents' note columns count as
// many as the file's own parameters give the document types the chooser lists.
QList<DataFileTable> DataFileTables(platform::db::Database& dataSet);

// What the open file lacks, one line a table, without regard to case: "缺少数据表：…" naming the
// missing tables, then "数据表X缺少字段：…" for each table short of columns. Empty when it holds
// everything.
QStringList MissingOfDataFile(platform::db::Database& dataSet);
