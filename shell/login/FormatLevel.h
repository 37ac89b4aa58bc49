#pragma once
// The format level of a year data file, SysCsTab rows 9133/1 (origin kind as the name text,
// level as the value) and 9133/2 (the text of the program that last wrote the file). This
// program writes level 5; the login refuses files of a higher level and offers to upgrade files
// of a lower one, which the following open then does.

#include <QString>

namespace platform::db {
class Database;
}

constexpr int kFormatLevel = 5;

// The writer text of this program: product name, "（", version text, "版）".
QString FormatWriterText(const QString& productName, const QString& versionText);

// The last check of a login, on the candidate's open database: a higher level is refused with
// "这是高版本软件“…”创建的数据文件,不能打开！"; a lower one (a missing row included) asks
// "这是低版本软件“…”创建的数据文件，要升级数据吗？" and passes only on Yes; a file that came
// from another database format is told what to check. True when the login may go on.
bool CheckFormatLevel(platform::db::Database& database);

// Writes the rows of this program's level and writer text where they differ.
void WriteFormatLevel(platform::db::Database& database, const QString& writerText);
