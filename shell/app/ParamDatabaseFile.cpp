#include "shell/app/ParamDatabaseFile.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "core/files/BuiltDatabaseFile.h"
#include "core/files/UnusableFile.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"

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

// Whether the file is there and no parameter database, so that it is set aside.
bool IsUnusable(State state) {
    return state == State::Empty || state == State::Damaged || state == State::NotParameters;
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
            // Another program starting at the same moment may have set it aside and made a new
            // one meanwhile: what has the name is looked at again, and a new one is used.
            if (const int error = SetUnusableFileAside(
                    path,
                    [&] {
                        opened = TryOpen(path);
                        return IsUnusable(opened.state);
                    },
                    setAside);
                error != 0) {
                Stop(
                    QStringLiteral("参数数据库“%1”%2，且不能改名保存！\n请将它移走后再启动本程序。")
                        .arg(path, Fault(opened.state)) +
                    u'\n' + EngineErrorText(FileCallFault(error, path)));
                return nullptr;
            }
            if (setAside.isEmpty() && opened.state == State::Usable)
                return std::move(opened.database);
            break;
    }
    // What was set aside, for the message.
    const State found = opened.state;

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
