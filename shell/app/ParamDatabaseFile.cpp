#include "shell/app/ParamDatabaseFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/Database.h"

using platform::db::Database;
using platform::db::DbException;

namespace {

std::unique_ptr<Database> TryOpen(const QString& path) {
    try {
        return Database::Open(path);
    } catch (const DbException&) {
        return nullptr;
    }
}

bool BuildNew(const QString& path) {
    try {
        const std::unique_ptr<Database> db = Database::Create(path);
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))"));
        db->Execute(QStringLiteral("CREATE Index SYSCSTAB On SysCsTab(CS)"));
        db->Close();
        return true;
    } catch (const DbException&) {
        return false;
    }
}

}  // namespace

std::unique_ptr<Database> OpenOrCreateParamDatabase(const QString& path) {
    if (std::unique_ptr<Database> db = TryOpen(path)) return db;
    if (QFileInfo::exists(path)) return nullptr;

    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return nullptr;
    const QString building =
        QStringLiteral("%1.%2.new").arg(path, QString::number(QCoreApplication::applicationPid()));
    QFile::remove(building);
    const bool built = BuildNew(building);
    // Renaming never replaces: a second program starting at the same moment may have put its
    // own new file there first, and that one is as good as ours.
    if (!built || !QFile::rename(building, path)) QFile::remove(building);
    return built ? TryOpen(path) : nullptr;
}
