#include "shell/backup/QvMDBBak.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>

#include "core/files/ArchiveChecksum.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/FileReplace.h"
#include "core/files/ReplacingFile.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveWriter.h"
#include "platform/io/Clock.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "ui/dialogs/Messages.h"

namespace {

// The wait cursor for the length of a save or restore, when there is a screen to show it on.
class WaitCursor {
public:
    WaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (m_shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (m_shown) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

// The prompt of a failed write: the full disk has its own. A file that outgrows what its file
// system can hold is the same for the user: there is no room for it on that medium.
QString SavePrompt(const ReplacingFile& file) {
    const bool full = file.NoRoom() || (errno == ENOSPC || errno == EDQUOT || errno == EFBIG);
    return full ? QStringLiteral("目的磁盘驱动器已满。") : QStringLiteral("保存文档失败。");
}

QString BackupTimeText() {
    const QDateTime now = platform::io::Now();
    return QStringLiteral("%1年%2月%3\t日%4时%5分")
        .arg(now.date().year())
        .arg(now.date().month())
        .arg(now.date().day())
        .arg(now.time().hour())
        .arg(now.time().minute());
}

}  // namespace

CQvMDBBak::CQvMDBBak() : CQvMDBBak(nullptr) {}

CQvMDBBak::CQvMDBBak(platform::db::Database* database) : CDatabaseArchive(database) {
    m_backupTime = BackupTimeText();
    CSystemApp* app = AfxGetApp();
    if (!app) return;
    CDataFileSession& session = app->GetSession();
    m_productNo = app->GetProductNo();
    m_year = session.GetYear();
    m_unitName = session.GetUnitName();
    m_operatorText =
        QStringLiteral("%1(%2)").arg(session.GetOperatorName(), session.GetOperatorNo());
}

void CQvMDBBak::CreateSchema(platform::db::Database& database) {
    if (CSystemApp* app = AfxGetApp()) app->CreateDataFileTables(database);
}

QString CQvMDBBak::DescribeText(const QString& table, const QString& column,
                                const ColumnValue& value) {
    if (CSystemApp* app = AfxGetApp())
        for (CQvDataType* dataType : app->GetDataTypes())
            if (const QString words = dataType->DescribeText(table, column, value);
                !words.isEmpty())
                return words;
    return QString();
}

bool CQvMDBBak::SaveToFile(const QString& path, Checksum checksum) {
    const WaitCursor wait;
    // The archive beside the year's file has a name of the program's: a link planted under it
    // is replaced, never written through.
    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ui::Warn(QStringLiteral("无效的文件名。"));
        return false;
    }
    errno = 0;  // what SavePrompt finds then comes from this save
    try {
        ChecksumDevice hashed(file);
        platform::io::ArchiveWriter archive(hashed);
        if (!WriteArchive(archive)) {
            file.cancelWriting();
            return false;
        }
        if (checksum == kWithChecksum) WriteArchiveChecksum(file, hashed.Digest());
    } catch (const platform::io::ArchiveException&) {
        // cancelWriting sets an error of its own: the cause is read before.
        const QString prompt = SavePrompt(file);
        file.cancelWriting();
        ui::Warn(prompt);
        return false;
    } catch (const platform::db::DbException&) {
        file.cancelWriting();
        ui::Warn(QStringLiteral("保存文档失败。"));
        return false;
    }
    if (!file.commit()) {
        ui::Warn(SavePrompt(file));
        return false;
    }
    SyncFolderToDisk(path);
    return true;
}

bool CQvMDBBak::UnloadDataFile() {
    if (!m_database) return false;
    const QString path = UnloadArchivePath(m_database->Name());
    const BuildingLock building(path);
    return SaveToFile(path, kWithChecksum);
}

bool CQvMDBBak::CopyUnloaded(const QString& unloaded, const QString& target) {
    RemoveDeadReplacingFiles(target);
    const BuildingLock building(target);
    return CopyFileReplacing(unloaded, target);
}

bool CQvMDBBak::RestoreFromFile(const QString& path, int mode) {
    const WaitCursor wait;
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        ui::Warn(QStringLiteral("无法找到该文件。\n请验证给出的路径和文件名是否正确。"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ui::Warn(QStringLiteral("打开文档失败。"));
        return false;
    }
    try {
        return ReadArchive(mode, file);
    } catch (const platform::io::ArchiveException&) {
        ui::Warn(QStringLiteral("非预期的文件格式。"));
    } catch (const platform::db::DbException&) {
        ui::Warn(QStringLiteral("打开文档失败。"));
    }
    return false;
}
