#include "shell/backup/DataFileRestore.h"

#include <QDialog>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/FileReplace.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/backup/DataFileReorganization.h"
#include "shell/backup/QvMDBBak.h"
#include "shell/log/LogEntry.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "ui/dialogs/CWaitPopup.h"

using platform::app::Message;
using platform::db::Database;

namespace {

// The application's own log operation of a restore.
constexpr int kRestoreOperation = 23;

// A year data file has one header row and each operator once; an archive that gives more was
// not written from one, whatever else it holds.
bool HasYearFileShape(Database& rebuilt) {
    return QuerySingleLong(rebuilt, QStringLiteral("Select Count(*) From SYSTAB")) == 1 &&
           QuerySingleLong(rebuilt,
                           QStringLiteral("Select Count(*)-Count(Distinct OPNO) From OPR")) == 0;
}

// A rebuilt file the login can open: a header row of the data year and at least one operator.
// Its identity code comes back in `identity`.
bool IsUsableYearFile(Database& rebuilt, int year, QString& identity) {
    QV_Dbset header(1, 0, 1, rebuilt);
    header.m_longNames[0] = QStringLiteral("PY");
    header.m_textNames[0] = QStringLiteral("Expr1001");
    header.Open(QStringLiteral("SELECT PY,rtrim(AN) FROM SYSTAB"));
    if (header.IsEOF() || header.m_longValues[0] != year) return false;
    identity = header.m_textValues[0];
    return QuerySingleLong(rebuilt, QStringLiteral("Select Count(*) From OPR")) > 0;
}

}  // namespace

bool RestoreDataFile(CSystemApp& app, const QString& archivePath) {
    CDataFileSession& session = app.GetSession();
    Database* database = session.GetDatabase();
    if (!database) return false;
    const QString path = database->Name();
    {
        CQvMDBBak probe(database);
        if (!probe.RestoreFromFile(archivePath, CQvMDBBak::kMarkerTest) ||
            !probe.RestoreFromFile(archivePath, CQvMDBBak::kHeaderRead)) {
            Message(QStringLiteral("所选择源文件，不是可用备份件！"), QString(),
                    platform::app::MB_OK, platform::app::MB_ICONEXCLAMATION);
            return false;
        }
    }

    // Another program writing into the file while it is replaced would lose its work.
    CExclusiveFileUse exclusive(session);
    if (!exclusive.Taken()) {
        Message(CDataFileSession::FileInUseText(), QString(), platform::app::MB_OK,
                platform::app::MB_ICONSTOP);
        return false;
    }

    CWaitPopup wait;
    const QString copy = PreRestoreCopyPath(path);
    bool copied = false;
    {
        // Another program's login clears what killed copies left, but not this one's.
        const BuildingLock building(copy);
        copied = CopyFileReplacing(path, copy);
    }
    if (!copied) {
        wait.Hide();
        Message(QStringLiteral("复制当前数据文件：\n%1\n\t成\n%2\n时出错，请退出查看该文件！")
                    .arg(path, copy),
                QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return false;
    }

    const QString identity = session.GetIdentityCode();
    const int year = session.GetYear();
    bool refused = false;
    CQvMDBBak archive(database);
    archive.SetRebuildCheck([&](Database& rebuilt) {
        QString newIdentity;
        if (!HasYearFileShape(rebuilt)) {
            wait.Hide();
            Message(QStringLiteral("非预期的文件格式。"), QString(), platform::app::MB_OK,
                    platform::app::MB_ICONEXCLAMATION);
            return false;
        }
        if (!IsUsableYearFile(rebuilt, year, newIdentity)) return false;
        for (CQvDataType* dataType : app.GetDataTypes()) {
            const QString fault = dataType->CheckDataFile(rebuilt);
            if (fault.isEmpty()) continue;
            wait.Hide();
            Message(QStringLiteral("备份件中的数据已损坏：%1。\n不能用它恢复数据！").arg(fault),
                    QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
            return false;
        }
        if (newIdentity == identity) return true;
        wait.Hide();
        refused =
            Message(QStringLiteral("当前数据文件的标识码为：“%1”，\n备份件的标识码为：“%2”，\n"
                                   "两者不一致！\n用备份件替换当前数据文件吗？")
                        .arg(identity, newIdentity),
                    QString(), platform::app::MB_YESNO | platform::app::MB_DEFBUTTON2,
                    platform::app::MB_ICONQUESTION) != platform::app::IDYES;
        return !refused;
    });
    const bool restored = archive.RestoreFromFile(archivePath, CQvMDBBak::kCheckedRestore);
    wait.Hide();
    if (!restored && !refused) {
        WriteLogRow(0, kRestoreOperation, QStringLiteral("数据恢复失败。"));
        Message(QStringLiteral("数据恢复失败！\n  系统将试图复原原数据！"), QString(),
                platform::app::MB_OK, platform::app::MB_ICONSTOP);
    }
    // The old file is still in place unless the restore replaced it; either way the connection
    // is opened again when the rebuild had to close it.
    if (!database->IsOpen() && !ReopenDataFile(session, path)) {
        Message(restored ? QStringLiteral("打开当前年度文件 “%1” 失败！").arg(path)
                         : QStringLiteral("复原原数据失败！\n  当前数据文件被破坏，您只有新建一套"
                                          "账，\n然后从其它备件中恢复数据！"),
                QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return false;
    }
    if (!restored) return false;
    Message(QStringLiteral("数据恢复成功！\n  请退出重新注册。"), QString(), platform::app::MB_OK,
            platform::app::MB_ICONINFORMATION);
    WriteLogRow(0, kRestoreOperation, QStringLiteral("成功地进行了数据恢复"));
    return true;
}
