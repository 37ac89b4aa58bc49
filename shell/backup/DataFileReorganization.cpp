#include "shell/backup/DataFileReorganization.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include "core/files/FileReplace.h"
#include "core/files/IntegrityCheck.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/Messages.h"

using platform::db::Database;
using platform::db::DbException;

namespace {

// The application's own log operations of the two reorganisations.
constexpr int kDataFileOperation = 8;
constexpr int kLogFileOperation = 9;

// The engine's journal beside a database file.
const QString kJournal = QStringLiteral("-journal");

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

// Writes a compacted, checked copy of the database file to a path where nothing exists yet.
bool WriteCompactedCopy(const QString& path, const QString& copy) {
    try {
        const std::unique_ptr<Database> source = Database::Open(path);
        source->CompactInto(QFileInfo(copy).absoluteFilePath());
        source->Close();
        const std::unique_ptr<Database> written = Database::Open(copy, true);
        return PassesIntegrityCheck(*written);
    } catch (const DbException&) {
        return false;
    }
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
        QFile::remove(copy);
        QFile::remove(copy + kJournal);
        if (QFileInfo::exists(copy))
            fail(QStringLiteral("“%1” 已存在！").arg(copy));
        else if (!WriteCompactedCopy(path, copy))
            fail(QStringLiteral("创建 “%1” 失败！").arg(copy));
    }
    result.after = FileSize(copy);
    if (!result.failed && result.before > result.after && !ReplaceFileByRename(copy, path))
        fail(QStringLiteral("更新数据库文件“%1” 失败！").arg(path));
    // The file always holds complete data, so a copy left here (a leftover, or one that did not
    // shrink) and its journal are never the only ones.
    QFile::remove(copy);
    QFile::remove(copy + kJournal);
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
