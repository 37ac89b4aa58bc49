// Files built under names of their own and moved into place by programs that share a folder: a
// program gives a name only while no other one gives it, a file that has the name keeps the
// journal of its change under way, and a build holds its lock from its start, after a clearing of
// what dead builds left that was under way then, to its end.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "core/data/SingleQueries.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/FileRename.h"
#include "platform/db/Database.h"
#include "platform/io/FileUseLock.h"
#include "tests/support/LockWaiters.h"
#include "tests/support/OtherProgram.h"

namespace {

using platform::db::Database;
using platform::io::FileUseLock;

// A small database file built as the program builds its files: one row in T, closed whole.
void Build(const QString& path) {
    const std::unique_ptr<Database> database = Database::Create(path);
    database->Execute(QStringLiteral("CREATE TABLE T(X LONG)"));
    database->Execute(QStringLiteral("INSERT INTO T VALUES(1)"));
    database->CloseBuiltFile();
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Rows(const QString& path) {
    const std::unique_ptr<Database> database = Database::Open(path, true);
    return QuerySingleLong(*database, QStringLiteral("SELECT COUNT(*) FROM T"));
}

}  // namespace

// Another program is giving the name (it holds the naming lock): this program's placement waits
// until it is done, and then finds the name taken. Meanwhile the other program's file began a
// change: its journal stays as it was.
TEST(BuiltDatabaseFile, APlacementWaitsWhileAnotherProgramGivesTheName) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("kavo.PST"));
    const QString mine = target + QStringLiteral(".1.0000000a.new");
    const QString theirs = target + QStringLiteral(".2.0000000b.new");
    Build(mine);
    Build(theirs);
    FileUseLock other;
    ASSERT_EQ(other.WaitForLock(target, FileUseLock::Naming), FileUseLock::Locked);
    const QString lockFile = FileUseLock::LockFilePath(target);
    ASSERT_TRUE(LockListedOn(lockFile)) << "the kernel lists no locks in /proc/locks";

    enum { kRunning, kTaken, kPlaced, kThrown };
    std::atomic<int> placing{kRunning};
    std::thread program([&] {
        try {
            placing = PlaceBuiltFile(mine, target) ? kPlaced : kTaken;
        } catch (const platform::db::DbException&) {
            placing = kThrown;
        }
    });
    EXPECT_TRUE(WaitUntil([&] { return placing != kRunning || SomeoneWaitsForLockOn(lockFile); }));
    // The other program gives the name and begins a change in its file.
    EXPECT_TRUE(RenameWithoutReplacing(theirs, target));
    OtherProgram their(target);
    EXPECT_TRUE(their.Run("BEGIN; INSERT INTO T VALUES(2)"));
    const QByteArray journal = Bytes(target + QStringLiteral("-journal"));
    other.Unlock();
    program.join();

    EXPECT_EQ(placing, kTaken);
    EXPECT_FALSE(journal.isEmpty());
    EXPECT_EQ(Bytes(target + QStringLiteral("-journal")), journal);
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(their.Run("COMMIT"));
    EXPECT_EQ(Rows(target), 2);
}

// While this program built its file, another one gave the name to its own and began a change in
// it: the placement finds the name taken and leaves that file and the journal of its change as
// they are (the engine would need that journal, should the other program die now).
TEST(BuiltDatabaseFile, ANameTakenDuringTheBuildKeepsItsFileAndTheJournalOfItsChange) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("2007_kvd.slg"));
    const QString mine = target + QStringLiteral(".1.0000000a.new");
    const QString theirs = target + QStringLiteral(".2.0000000b.new");
    Build(mine);
    Build(theirs);
    ASSERT_TRUE(RenameWithoutReplacing(theirs, target));
    OtherProgram their(target);
    ASSERT_TRUE(their.Run("BEGIN; INSERT INTO T VALUES(2)"));
    const QByteArray journal = Bytes(target + QStringLiteral("-journal"));
    ASSERT_FALSE(journal.isEmpty());

    EXPECT_FALSE(PlaceBuiltFile(mine, target));
    EXPECT_EQ(Bytes(target + QStringLiteral("-journal")), journal);
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(their.Run("COMMIT"));
    EXPECT_EQ(Rows(target), 2);
}

// A build begins while another program clears what dead builds left (it holds the lock alone):
// the build waits until the clearing is over and then holds its lock, so that a later clearing
// leaves it alone; once it is over, what it left goes.
TEST(BuiltDatabaseFile, ABuildWaitsForAClearingAndIsNeverClearedWhileItRuns) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("2007_kvd.slg"));
    FileUseLock clearing;
    ASSERT_EQ(clearing.Lock(path, FileUseLock::Exclusive), FileUseLock::Locked);
    const QString lockFile = FileUseLock::LockFilePath(path);
    ASSERT_TRUE(LockListedOn(lockFile)) << "the kernel lists no locks in /proc/locks";

    std::atomic<bool> built{false};
    std::atomic<bool> over{false};
    QString building;
    std::thread program([&] {
        const ProcessBuilding process(path);
        QFile file(process.Path());
        if (file.open(QIODevice::WriteOnly)) file.close();
        building = process.Path();
        built = true;
        WaitUntil([&] { return bool(over); });
    });
    EXPECT_TRUE(WaitUntil([&] { return built || SomeoneWaitsForLockOn(lockFile); }));
    clearing.Unlock();
    EXPECT_TRUE(WaitUntil([&] { return bool(built); }));

    RemoveDeadProcessBuildings(path);
    EXPECT_TRUE(QFileInfo::exists(building)) << "a running build was cleared";
    over = true;
    program.join();
    RemoveDeadProcessBuildings(path);
    EXPECT_FALSE(QFileInfo::exists(building));
}
