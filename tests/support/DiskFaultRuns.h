#pragma once
// A change run again and again with the disk failing at each of its writes, syncs and truncates
// in turn, full and with an I/O error, and what its message says the file holds afterwards. The
// operation log is on the same disk: a fault that falls on its row leaves the change made.
//
//   FailEachCall(*disk, [&] { ResetVoucher(); }, [&] { PressF11(); },
//                [&](FailingDisk::Fault fault) { EXPECT_EQ(Told(shown), InFile()); },
//                [&] { EXPECT_EQ(InFile(), reviewed); });

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "tests/support/FailingDisk.h"

namespace platform::db::test {

// Names one run of a fault table in a test's trace: "full at call 3 of 17".
inline std::string FaultAtCall(FailingDisk::Fault fault, int n, int calls) {
    return QStringLiteral("%1 at call %2 of %3")
        .arg(fault == FailingDisk::Fault::Full ? "full" : "I/O error")
        .arg(n)
        .arg(calls)
        .toStdString();
}

// The sentences that end the message of a change the disk failed under.
inline const QString kToldStored = QStringLiteral("数据文件中已经保存了这次修改，不必再做一次。");
inline const QString kToldNotStored = QStringLiteral("数据文件中没有保存这次修改。");
inline const QString kToldUnknown = QStringLiteral(
    "无法读出数据文件中现有的内容，请重新打开数据文件，查看这次修改是否已经保存后再做。");

// The first line of the note that tells of an operation done but left out of the operation log.
inline const QString kToldUnlogged = QStringLiteral("操作已经完成，但没有记入操作日志：");

enum class Told { Stored, NotStored, Unknown, Nothing };

// Whether the run's fault fell on the operation log rather than on a file the change is made in:
// the ".slg" file beside the year file, its journals, or a file beside it that keeps rows
// waiting for it ("<log>.<pid>.<random>.held") and its journal.
inline bool FellOnTheLog(const FailingDisk& disk) {
    const QString file = disk.FailedFile();
    return file.endsWith(QStringLiteral(".slg"), Qt::CaseInsensitive) ||
           file.endsWith(QStringLiteral(".slg-journal"), Qt::CaseInsensitive) ||
           file.contains(QStringLiteral(".slg-mj"), Qt::CaseInsensitive) ||
           (file.contains(QStringLiteral(".slg."), Qt::CaseInsensitive) &&
            (file.endsWith(QStringLiteral(".held")) ||
             file.endsWith(QStringLiteral(".held-journal"))));
}

// The texts without the note of an operation left out of the log, which any run may show once
// the disk has failed a log row.
inline QStringList WithoutLogNote(QStringList texts) {
    texts.removeIf([](const QString& text) { return text.startsWith(kToldUnlogged); });
    return texts;
}

// The sentence by which a failed run's message names the disk's fault.
inline QString FaultSentence(FailingDisk::Fault fault) {
    return EngineErrorSentence(fault == FailingDisk::Fault::Full ? DbError::DiskFull
                                                                 : DbError::IoError);
}

// What is wrong with the database file as the next program that opens it to write finds it, a
// journal beside it played back into it: empty when it opens and the engine's check finds
// nothing wrong. A file put beside another's journal, or away from its own, reads damaged here.
inline QString WholeFileFaults(const QString& path) {
    try {
        const std::unique_ptr<Database> file = Database::Open(path);
        return file->IsIntact() ? QString() : QStringLiteral("integrity_check fails");
    } catch (const DbException& error) {
        return error.Message();
    }
}

// What a message (or one voucher's part of it) says the file holds.
inline Told WhatIsTold(const QString& text) {
    if (text.contains(kToldStored)) return Told::Stored;
    if (text.contains(kToldNotStored)) return Told::NotStored;
    if (text.contains(kToldUnknown)) return Told::Unknown;
    return Told::Nothing;
}

// What one failed run's message says of the file, with the checks every fault table makes alike:
// a message that says nothing of it fails the test, and one that cannot tell comes only of a full
// disk (which may refuse even the reading). The table's own checks follow on what it returns.
inline Told ToldOfFailedRun(const QString& shown, FailingDisk::Fault fault) {
    const Told told = WhatIsTold(shown);
    if (told == Told::Nothing) {
        ADD_FAILURE() << "says nothing of the file: " << shown.toStdString();
    }
    if (told == Told::Unknown) {
        EXPECT_EQ(fault, FailingDisk::Fault::Full);
    }
    return told;
}

// `reset` puts the file back as before the change, with the disk passing everything; `change`
// drives the window once. The first run counts the calls and must succeed. After each run the
// disk failed under, with room again: when the fault fell on a file the change is made in,
// `check`; when it fell on the operation log, whose row is written once the change is made, the
// run must have shown what the run without a fault showed (the note of a row left out of the log
// aside), and `made` checks that the file holds the change and the window shows it. Returns the
// failed runs.
inline int FailEachCall(FailingDisk& disk, const std::function<void()>& reset,
                        const std::function<void()>& change,
                        const std::function<void(FailingDisk::Fault)>& check,
                        const std::function<void()>& made) {
    // What `change` shows, without the note of a row left out of the log.
    const auto shownBy = [&change] {
        platform::app::ScriptedMessages* messages = platform::app::ScriptedMessages::Active();
        const qsizetype before = messages ? messages->Texts().size() : 0;
        change();
        return messages ? WithoutLogNote(messages->Texts().mid(before)) : QStringList();
    };
    reset();
    disk.FailAt(0, FailingDisk::Fault::Full);
    const QStringList shownWithoutFault = shownBy();
    const int calls = disk.Count();
    EXPECT_GT(calls, 0);
    int failedRuns = 0;
    for (const auto fault : {FailingDisk::Fault::Full, FailingDisk::Fault::IoError}) {
        for (int n = 1; n <= calls; ++n) {
            SCOPED_TRACE(FaultAtCall(fault, n, calls));
            reset();
            disk.FailAt(n, fault);
            const QStringList shown = shownBy();
            const bool failed = disk.Failed();
            const bool onTheLog = FellOnTheLog(disk);
            disk.RoomAgain();
            // A call the counting run made and this one did not.
            if (!failed) continue;
            ++failedRuns;
            if (!onTheLog) {
                check(fault);
                continue;
            }
            SCOPED_TRACE("on the operation log");
            EXPECT_EQ(shown, shownWithoutFault) << "a change made is told as if nothing failed";
            made();
        }
    }
    return failedRuns;
}

}  // namespace platform::db::test
