#include "shell/backup/DataFileReorganization.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include "core/files/BuiltDatabaseFile.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/Messages.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::EngineErrorText;

namespace {

// The application's own log operations of the two reorganisations.
constexpr int kDataFileOperation = 8;
constexpr int kLogFileOperation = 9;

struct Compaction {
    bool failed = false;
    QString message;
    qint64 before = 0;
    qint64 after = 0;
};

qint64 FileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// Writes a compacted copy of the database file to a path where nothing exists yet and reads it
// whole. Throws DbException with the cause.
void WriteCompactedCopy(const QString& path, const QString& copy) {
    Database::Open(path)->CompactInto(QFileInfo(copy).absoluteFilePath());
    OpenWholeBuiltFile(copy);
}

// Steps shared by both files while their connection is closed: the copy, the sizes, and the
// replacement when the copy is smaller.
Compaction CompactDatabaseFile(const QString& path) {
    Compaction result;
    result.before = FileSize(path);
    const QString copy = CompactionCopyPath(path);
    auto fail = [&result](const QString& message) {
        result.failed = true;
        result.message = message;
    };
    if (!QFileInfo(path).isFile()) {
        fail(QStringLiteral("数据库文件“%1” 不存在！").arg(path));
    } else {
        // A copy and journal that an earlier, killed reorganisation left under these exact names
        // are ours and never the only data: they go, and this run makes its own.
        RemoveBuiltFile(copy);
        if (QFileInfo::exists(copy)) {
            fail(QStringLiteral("“%1” 已存在！").arg(copy));
        } else {
            try {
                WriteCompactedCopy(path, copy);
            } catch (const DbException& error) {
                fail(QStringLiteral("创建 “%1” 失败！").arg(copy) + u'\n' + EngineErrorText(error));
            }
        }
    }
    result.after = FileSize(copy);
    if (!result.failed && result.before > result.after) {
        try {
            ReplaceByBuiltFile(copy, path);
        } catch (const DbException& error) {
            fail(QStringLiteral("更新数据库文件“%1” 失败！").arg(path) + u'\n' +
                 EngineErrorText(error));
        }
    }
    // The file always holds complete data, so a copy left here (one that failed or did not
    // shrink) and its journal are never the only ones.
    RemoveBuiltFile(copy);
    return result;
}

void Report(const Compaction& result, const QString& title, const QString& path, int operation) {
    if (result.failed) {
        ui::Tell(result.message);
        return;
    }
    const qint64 after = result.after < result.before ? result.after : result.before;
    WriteLogRow(0, operation, QString());
    ui::Tell(title + path + QStringLiteral("”\n") +
             QStringLiteral("\t整理前：%1个字节\n\t整理后：%2个字节\n\t压缩了：%3个字节")
                 .arg(result.before)
                 .arg(after)
                 .arg(result.before - after));
}

}  // namespace

bool ReopenDataFile(CDataFileSession& session, const QString& path) {
    if (!session.Open(path, session.GetOperatorNo(), false, session.GetExtension())) return false;
    session.LoadRights();
    return true;
}

bool ReorganizeDataFile(CSystemApp& app) {
    CDataFileSession& session = app.GetSession();
    const QString path =
        session.GetDatabase() ? session.GetDatabase()->Name() : session.GetFilePath();
    // Another program writing into the file while it is replaced would lose its work.
    CExclusiveFileUse exclusive(session);
    if (!exclusive.Taken()) {
        platform::app::Message(CDataFileSession::FileInUseText(), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        return true;
    }
    Compaction result;
    {
        const CWaitPopup wait;
        session.CloseDatabase();
        result = CompactDatabaseFile(path);
    }
    if (!ReopenDataFile(session, path)) {
        ui::Tell(QStringLiteral("打开当前年度文件 “%1” 失败！").arg(path));
        return false;
    }
    Report(result, QStringLiteral("当前年度文件：“"), path, kDataFileOperation);
    return true;
}

bool ReorganizeLogFile(CSystemApp& app) {
    if (!app.GetLogSwitch()) {
        platform::app::Message(QStringLiteral("日志开关未打开！"), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        return true;
    }
    const QString path = app.GetLogDatabase() ? app.GetLogDatabase()->Name() : app.GetLogFilePath();
    // The log is the year file's: every program that has the file open writes into it, and would
    // go on writing into the one replaced.
    CExclusiveFileUse exclusive(app.GetSession());
    if (!exclusive.Taken()) {
        platform::app::Message(CDataFileSession::FileInUseText(), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        return true;
    }
    Compaction result;
    {
        const CWaitPopup wait;
        app.CloseLogDatabase();
        result = CompactDatabaseFile(path);
    }
    if (!app.OpenLogDatabase()) {
        ui::Tell(QStringLiteral("打开当前日志文件 “%1” 失败！").arg(path));
        return false;
    }
    Report(result, QStringLiteral("当前日志文件：“"), path, kLogFileOperation);
    return true;
}
