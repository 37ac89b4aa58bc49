#include "shell/app/ParamDatabaseFile.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "core/files/BuiltDatabaseFile.h"
#include "core/files/FileRename.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/io/Clock.h"
#include "platform/io/FileUseLock.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::EngineErrorText;

namespace {

// What the file at the path is, as far as start-up cares.
enum class State { Usable, Missing, Folder, Unreadable, Empty, Damaged, NotParameters };

struct Opened {
    State state = State::Missing;
    std::unique_ptr<Database> database;
    QString engineText;
};

Opened TryOpen(const QString& path) {
    Opened result;
    const QFileInfo file(path);
    if (!file.exists()) return result;
    if (file.isDir()) {
        result.state = State::Folder;
        return result;
    }
    if (!file.isReadable()) {
        result.state = State::Unreadable;
        return result;
    }
    if (file.size() == 0) {
        result.state = State::Empty;
        return result;
    }
    try {
        result.database = Database::Open(path);
        // Reading the table is what tells a database from other bytes.
        if (!result.database->HasTable(QStringLiteral("SysCsTab"))) {
            result.database.reset();
            result.state = State::NotParameters;
            return result;
        }
        result.state = State::Usable;
    } catch (const DbException& error) {
        result.database.reset();
        result.engineText = error.Message();
        const int code = error.Code() & 0xFF;
        result.state =
            code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? State::Damaged : State::Unreadable;
    }
    return result;
}

void Stop(const QString& text) {
    platform::app::Message(text, QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
}

// A free name beside the file for keeping an unusable one.
QString SetAsideName(const QString& path) {
    const QString base =
        QStringLiteral("%1.%2.bad")
            .arg(path, platform::io::Now().toString(QStringLiteral("yyyyMMddHHmmss")));
    QString name = base;
    for (int n = 1; NameExists(name); ++n) name = base + QString::number(n);
    return name;
}

// Renames the file to a free name beside it, which comes back in `aside`: 0, or the errno of the
// failure. Programs that set the same file aside choose its new name one at a time.
int SetAside(const QString& path, QString& aside) {
    platform::io::FileUseLock naming;
    naming.WaitForLock(path, platform::io::FileUseLock::Naming);
    aside = SetAsideName(path);
    return RenameWithoutReplacing(path, aside) ? 0 : errno;
}

QString Fault(State state) {
    switch (state) {
        case State::Empty:
            return QStringLiteral("是一个空文件");
        case State::NotParameters:
            return QStringLiteral("不是参数数据库（其中没有SysCsTab表）");
        default:
            return QStringLiteral("已损坏");
    }
}

// Builds a new parameter database at the path and reads it back whole. Throws DbException with
// the cause.
void BuildNew(const QString& path) {
    {
        const std::unique_ptr<Database> db = Database::Create(path);
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))"));
        db->Execute(QStringLiteral("CREATE Index SYSCSTAB On SysCsTab(CS)"));
        db->CloseBuiltFile();
    }
    if (!OpenWholeBuiltFile(path)->HasTable(QStringLiteral("SysCsTab")))
        throw DbException(QStringLiteral("The built file has no SysCsTab: ") + path, QString(),
                          SQLITE_CORRUPT);
}

}  // namespace

std::unique_ptr<Database> OpenOrCreateParamDatabase(const QString& path) {
    RemoveDeadProcessBuildings(path);
    Opened opened = TryOpen(path);
    const State found = opened.state;
    QString setAside;
    switch (opened.state) {
        case State::Usable:
            return std::move(opened.database);
        case State::Missing:
            break;
        case State::Folder:
            Stop(QStringLiteral("参数数据库“%1”是一个文件夹，不是数据库文件！\n"
                                "请将该文件夹移走或改名后再启动本程序。")
                     .arg(path));
            return nullptr;
        case State::Unreadable:
            Stop(QStringLiteral("不能打开参数数据库“%1”！\n%2").arg(path, opened.engineText));
            return nullptr;
        case State::Empty:
        case State::Damaged:
        case State::NotParameters:
            // Never deleted: the user may want it back, or show it to someone who can repair it.
            if (const int error = SetAside(path, setAside); error != 0) {
                Stop(
                    QStringLiteral("参数数据库“%1”%2，且不能改名保存！\n请将它移走后再启动本程序。")
                        .arg(path, Fault(opened.state)) +
                    u'\n' + EngineErrorText(FileCallFault(error, path)));
                return nullptr;
            }
            break;
    }

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        Stop(QStringLiteral("创建参数数据库“%1”失败！").arg(path));
        return nullptr;
    }
    QString cause;
    bool placed = false;
    {
        const ProcessBuilding building(path);
        try {
            BuildNew(building.Path());
            // Placing never replaces: a second program starting at the same moment may have put
            // its own new file there first, and that one is as good as ours.
            placed = PlaceBuiltFile(building.Path(), path);
        } catch (const DbException& error) {
            cause = EngineErrorText(error);
        }
        RemoveBuiltFile(building.Path());
    }
    opened = cause.isEmpty() ? TryOpen(path) : Opened{};
    if (opened.state != State::Usable) {
        if (cause.isEmpty()) cause = opened.engineText;
        // What took the name is no parameter database (a link that leads nowhere).
        if (cause.isEmpty() && !placed) cause = EngineErrorText(FileCallFault(EEXIST, path));
        Stop(QStringLiteral("创建参数数据库“%1”失败！").arg(path) +
             (cause.isEmpty() ? QString() : u'\n' + cause));
        return nullptr;
    }
    if (!setAside.isEmpty())
        platform::app::Message(QStringLiteral("参数数据库“%1”%2，不能使用。\n它已改名为“%3”保存，"
                                              "系统新建了一个参数数据库。")
                                   .arg(path, Fault(found), setAside),
                               QString(), platform::app::MB_OK, platform::app::MB_ICONEXCLAMATION);
    return std::move(opened.database);
}
