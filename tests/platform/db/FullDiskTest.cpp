// A save that the disk refuses half way is reported as refused and leaves the file whole, and the
// same program's next saves go through once there is room again: the disk fails at every write,
// sync and truncate of a save in turn, full or with an I/O error, on a file with and without free
// pages; and a real file system fills during a save.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "tests/support/FailingDisk.h"

using namespace platform::db;
using platform::db::test::FailingDisk;

namespace {

QString Value(Database& db, const QString& sql) {
    Recordset rs(db, sql);
    return rs.IsEOF() ? QStringLiteral("<eof>") : rs.GetText(0);
}

void MakeVoucherTables(Database& db) {
    for (const char* sql : {"CREATE TABLE V(ID LONG, N LONG, MEMO CHAR(200))",
                            "CREATE UNIQUE INDEX V1 ON V(ID)", "CREATE INDEX V2 ON V(MEMO)",
                            "CREATE TABLE L(VID LONG, K LONG, D LONG, C LONG, TXT CHAR(200))",
                            "CREATE INDEX L1 ON L(VID, K)", "CREATE INDEX L2 ON L(TXT)"})
        db.Execute(QString::fromUtf8(sql));
}

// A voucher as the program saves one: its header and pairs of lines, each pair a debit and the
// credit that balances it, in one transaction.
void SaveVoucher(Database& db, int id, int pairs) {
    Transaction save(db);
    db.Execute(QStringLiteral("Insert Into V Values(%1,%2,'%3')")
                   .arg(id)
                   .arg(2 * pairs)
                   .arg(QString(60, QChar(u'凭')) + QString::number(id)));
    for (int k = 0; k < pairs; ++k) {
        const int cents = (id * 37 + k * 11) % 100000 + 1;
        const QString text = QString::number(id * 1000 + k).rightJustified(120, u'x');
        db.Execute(QStringLiteral("Insert Into L Values(%1,%2,%3,0,'d%4')")
                       .arg(id)
                       .arg(2 * k)
                       .arg(cents)
                       .arg(text));
        db.Execute(QStringLiteral("Insert Into L Values(%1,%2,0,%3,'c%4')")
                       .arg(id)
                       .arg(2 * k + 1)
                       .arg(cents)
                       .arg(text));
    }
    save.Commit();
}

void DeleteVoucher(Database& db, int id) {
    Transaction drop(db);
    db.Execute(QStringLiteral("Delete From L Where VID=%1").arg(id));
    db.Execute(QStringLiteral("Delete From V Where ID=%1").arg(id));
    drop.Commit();
}

// What is wrong with the file: its own check, then every voucher whole and balanced; empty when
// nothing is.
QString Faults(Database& db) {
    try {
        if (!db.IsIntact()) return QStringLiteral("integrity_check fails");
        const QString parts = Value(db, QStringLiteral("Select Count(*) From V Where N <> "
                                                       "(Select Count(*) From L Where L.VID=V.ID) "
                                                       "Or (Select Sum(D)-Sum(C) From L Where "
                                                       "L.VID=V.ID) <> 0"));
        if (parts != "0") return parts + QStringLiteral(" vouchers partial or unbalanced");
        const QString orphans =
            Value(db, QStringLiteral("Select Count(*) From L Where VID Not In (Select ID From V)"));
        if (orphans != "0") return orphans + QStringLiteral(" lines without their voucher");
        return QString();
    } catch (const DbException& error) {
        return error.Message();
    }
}

// How many vouchers and what they sum to; the engine's refusal when it cannot tell.
QString Contents(Database& db) {
    try {
        return Value(db, QStringLiteral("Select Count(*) From V")) + u'/' +
               Value(db, QStringLiteral("Select Sum(D) From L"));
    } catch (const DbException& error) {
        return error.Message();
    }
}

// Vouchers 1 to 60; with free pages, every other one of the first 40 deleted again.
void MakeYear(const QString& path, bool freePages) {
    auto db = Database::Create(path);
    MakeVoucherTables(*db);
    for (int id = 1; id <= 60; ++id) SaveVoucher(*db, id, 3);
    if (freePages) {
        for (int id = 1; id <= 40; id += 2) DeleteVoucher(*db, id);
        ASSERT_NE(Value(*db, QStringLiteral("PRAGMA freelist_count")), "0");
    }
    db->Close();
}

TEST(FullDisk, ASaveTheDiskRefusesAtAnyPointLeavesTheFileWhole) {
    FailingDisk disk;
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("2007.kvd"));
    const auto copyOf = [&](const QString& year) {
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        return QFile::copy(year, work);
    };
    for (const bool freePages : {false, true}) {
        const QString year =
            dir.filePath(freePages ? QStringLiteral("free.kvd") : QStringLiteral("full.kvd"));
        MakeYear(year, freePages);
        // The calls of the save that fails, counted once.
        ASSERT_TRUE(copyOf(year));
        auto probe = Database::Open(work);
        disk.FailAt(0, FailingDisk::Fault::Full);
        SaveVoucher(*probe, 100, 12);
        const int calls = disk.Count();
        probe->Close();
        ASSERT_GT(calls, 5);
        for (const auto fault : {FailingDisk::Fault::Full, FailingDisk::Fault::IoError}) {
            for (int n = 1; n <= calls; ++n) {
                SCOPED_TRACE(QStringLiteral("%1 pages, %2 at call %3 of %4")
                                 .arg(freePages ? "free" : "no free")
                                 .arg(fault == FailingDisk::Fault::Full ? "full" : "I/O error")
                                 .arg(n)
                                 .arg(calls)
                                 .toStdString());
                ASSERT_TRUE(copyOf(year));
                auto db = Database::Open(work);
                disk.FailAt(n, fault);
                bool saved = true;
                try {
                    SaveVoucher(*db, 100, 12);
                } catch (const DbException&) {
                    saved = false;
                }
                EXPECT_TRUE(disk.Failed());
                disk.RoomAgain();
                // Room again: the same program saves on, and sees what it saved.
                for (int id = 101; id <= 103; ++id)
                    EXPECT_NO_THROW(SaveVoucher(*db, id, 3)) << "save " << id;
                const QString seen = Contents(*db);
                if (saved) {
                    EXPECT_EQ(Value(*db, QStringLiteral("Select Count(*) From V Where ID=100")),
                              "1");
                }
                db->Close();
                db = Database::Open(work);
                EXPECT_EQ(Faults(*db), QString());
                EXPECT_EQ(Contents(*db), seen) << "what the program saw is what the file holds";
                db->Close();
            }
        }
    }
}

// A file built under a name of its own is moved into its place once closed, away from its
// journal: it is closed only as a file whole on its own, at every fault of the disk during its
// last save, with room again before the close or not.
TEST(FullDisk, ABuiltFileIsClosedWholeOnItsOwnOrRefused) {
    FailingDisk disk(FailingDisk::Calls::WritesAndDeletes);
    QTemporaryDir dir;
    const QString built = dir.filePath(QStringLiteral("2008.kvd.new"));
    const QString journal = built + QStringLiteral("-journal");
    const auto build = [&] {
        QFile::remove(built);
        QFile::remove(journal);
        auto db = Database::Create(built);
        MakeVoucherTables(*db);
        for (int id = 1; id <= 4; ++id) SaveVoucher(*db, id, 3);
        return db;
    };
    auto counting = build();
    const QString before = Contents(*counting);
    disk.FailAt(0, FailingDisk::Fault::Full);
    SaveVoucher(*counting, 100, 12);
    const QString after = Contents(*counting);
    counting->CloseBuiltFile();
    const int calls = disk.Count();
    ASSERT_GT(calls, 5);
    EXPECT_FALSE(QFileInfo::exists(journal));
    int refused = 0;
    for (const bool roomAgain : {true, false}) {
        for (const auto fault : {FailingDisk::Fault::Full, FailingDisk::Fault::IoError}) {
            for (int n = 1; n <= calls; ++n) {
                SCOPED_TRACE(QStringLiteral("%1 at call %2 of %3, %4")
                                 .arg(fault == FailingDisk::Fault::Full ? "full" : "I/O error")
                                 .arg(n)
                                 .arg(calls)
                                 .arg(roomAgain ? "room again" : "still failing")
                                 .toStdString());
                auto db = build();
                disk.FailAt(n, fault);
                bool closed = true;
                try {
                    SaveVoucher(*db, 100, 12);
                } catch (const DbException&) {
                }
                if (roomAgain) disk.RoomAgain();
                try {
                    db->CloseBuiltFile();
                } catch (const DbException&) {
                    closed = false;
                    ++refused;
                }
                disk.RoomAgain();
                EXPECT_FALSE(db->IsOpen());
                if (!closed) continue;
                EXPECT_FALSE(QFileInfo::exists(journal));
                // Moved away from where a journal could be, the file reads whole.
                const QString moved = dir.filePath(QStringLiteral("2008.kvd"));
                QFile::remove(moved);
                ASSERT_TRUE(QFile::rename(built, moved));
                try {
                    auto reader = Database::Open(moved, true);
                    EXPECT_EQ(Faults(*reader), QString());
                    // The vouchers before the last save, or with it.
                    const QString held = Contents(*reader);
                    EXPECT_TRUE(held == before || held == after) << held.toStdString();
                } catch (const DbException& error) {
                    ADD_FAILURE() << error.Message().toStdString();
                }
            }
        }
    }
    EXPECT_GT(refused, 0);
}

// A built file takes its place complete: the statistics that the first connection to write it
// would gather are written as it is closed, so that opening it to write, reading it and closing it
// write nothing that a full disk could refuse.
TEST(FullDisk, ABuiltFileOpensReadsAndClosesWithoutAWrite) {
    FailingDisk disk;
    QTemporaryDir dir;
    const QString built = dir.filePath(QStringLiteral("2008.kvd.new"));
    {
        auto db = Database::Create(built);
        MakeVoucherTables(*db);
        for (int id = 1; id <= 4; ++id) SaveVoucher(*db, id, 3);
        db->CloseBuiltFile();
    }
    disk.FailAt(0, FailingDisk::Fault::Full);
    {
        auto db = Database::Open(built);
        EXPECT_EQ(Faults(*db), QString());
        EXPECT_EQ(Value(*db, QStringLiteral("Select Count(*) From L Where VID=2 And K=1")),
                  QStringLiteral("1"));
        db->Close();
    }
    EXPECT_EQ(disk.Count(), 0);
}

// A file system of 2 MB, filled during a save of a year file that has free pages; then a save
// with what room the refused save left, room made again, more saves. Needs root to mount it.
TEST(FullDisk, AFileSystemThatFillsDuringASaveLeavesTheFileWhole) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    QTemporaryDir dir;  // the mount point, the child's alone
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        const auto finish = [&](int code, const QString& what) {
            const QByteArray text = what.toUtf8();
            if (write(report[1], text.constData(), size_t(text.size())) < 0) code = 3;
            _exit(code);
        };
        // A mount of this process's own, gone with it.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=2m") != 0)
            finish(77, QStringLiteral("no tmpfs could be mounted"));
        const QString path = dir.filePath(QStringLiteral("2007.kvd"));
        const QString filler = dir.filePath(QStringLiteral("filler"));
        try {
            auto db = Database::Create(path);
            MakeVoucherTables(*db);
            for (int id = 1; id <= 150; ++id) SaveVoucher(*db, id, 4);
            for (int id = 1; id <= 100; id += 2) DeleteVoucher(*db, id);
            // Every byte left taken.
            {
                QFile fill(filler);
                if (!fill.open(QIODevice::WriteOnly)) finish(4, QStringLiteral("no filler"));
                const QByteArray block(4096, 'f');
                while (fill.write(block) == block.size() && fill.flush()) {
                }
            }
            bool refused = false;
            try {
                SaveVoucher(*db, 1000, 40);
            } catch (const DbException&) {
                refused = true;
            }
            if (!refused) finish(5, QStringLiteral("a save on a full disk went through"));
            // What room the refused save gave back, then room again.
            try {
                SaveVoucher(*db, 1001, 2);
            } catch (const DbException&) {
            }
            QFile::remove(filler);
            for (int id = 1002; id <= 1010; ++id) SaveVoucher(*db, id, 4);
            const QString seen = Contents(*db);
            db->Close();
            db = Database::Open(path);
            if (const QString faults = Faults(*db); !faults.isEmpty()) finish(6, faults);
            if (Contents(*db) != seen)
                finish(7, QStringLiteral("the program saw %1, the file holds %2")
                              .arg(seen, Contents(*db)));
            db->Close();
        } catch (const DbException& error) {
            finish(8, error.Message());
        }
        umount(QFile::encodeName(dir.path()).constData());
        finish(0, QString());
    }
    close(report[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << said.toStdString();
    EXPECT_EQ(WEXITSTATUS(status), 0) << said.toStdString();
}

}  // namespace
