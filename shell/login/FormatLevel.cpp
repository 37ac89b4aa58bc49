/*
 * Decides from two parameter rows of a year data file whether a login may go on, and stamps a file
 * with this program's own level and writer text. CheckFormatLevel reads and asks but changes
 * nothing, so a Yes to its upgrade question merely lets the login pass. WriteFormatLevel is the
 * one that changes the rows.
 */
#include "shell/login/FormatLevel.h"

#include "core/data/ParamRow.h"
#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

using namespace platform::app;
using platform::db::Database;

namespace {

constexpr int kFormatGroup = 9133;
constexpr int kLevelRow = 1;
constexpr int kWriterRow = 2;

}  // namespace

QString FormatWriterText(const QString& productName, const QString& versionText) {
    return productName + QStringLiteral("（") + versionText + QStringLiteral("版）");
}

bool CheckFormatLevel(Database& database) {
    // Both stay -1 when the level row is missing. Such a file counts as older than level 5 and
    // gets the upgrade question, with an empty writer name.
    int origin = -1;
    int level = -1;
    QString writer;
    CParamRow row;
    if (CParamRow().ReadParam(kFormatGroup, kLevelRow, row, &database) == 1) {
        origin = TextToInt(row.CsNa);
        level = TextToInt(row.CsVal);
        CParamRow writerRow;
        CParamRow().ReadParam(kFormatGroup, kWriterRow, writerRow, &database);
        writer = writerRow.CsVal;
    }
    if (level > kFormatLevel) {
        Message(QStringLiteral("这是高版本软件“%1”创建的数据文件,不能打开！").arg(writer),
                QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    if (level < kFormatLevel &&
        Message(QStringLiteral("这是低版本软件“%1”创建的数据文件，要升级数据吗？").arg(writer),
                QString(), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return false;
    // Only a notice, the result stays true. The preset -1 of a missing row passes as quietly as 0.
    if (origin != 0 && origin != -1) {
        Message(QStringLiteral("此文件中的数据原来是%1数据库格式的，")
                        .arg(QStringLiteral("SQL Server")) +
                    QStringLiteral("用此版软件打开后，需要手工修改部份公式，方可正常使用！"),
                QString(), MB_OK, MB_ICONINFORMATION);
    }
    return true;
}

void WriteFormatLevel(Database& database, const QString& writerText) {
    const CParamRow rows(&database);
    // One row object serves both reads, so each comparison is finished before the next read
    // overwrites it.
    CParamRow row;
    const bool levelRight = rows.ReadParam(kFormatGroup, kLevelRow, row) == 1 &&
                            TextToInt(row.CsNa) == 0 && TextToInt(row.CsVal) == kFormatLevel;
    const bool writerRight =
        rows.ReadParam(kFormatGroup, kWriterRow, row) == 1 && row.CsVal == writerText;
    // A file that is already right is not written to at all.
    if (levelRight && writerRight) return;
    platform::db::Transaction transaction(database);
    if (!levelRight) {
        // The old row goes first, so that 9133/1 is not there twice after the insert.
        rows.DeleteParam(kFormatGroup, kLevelRow);
        row.Set(kFormatGroup, kLevelRow, QStringLiteral("0"), QString::number(kFormatLevel));
        rows.InsertParam(row, &database, Database::FailOnError);
    }
    if (!writerRight) {
        rows.DeleteParam(kFormatGroup, kWriterRow);
        row.Set(kFormatGroup, kWriterRow, QString(), writerText);
        rows.InsertParam(row, &database, Database::FailOnError);
    }
    transaction.Commit();
}
