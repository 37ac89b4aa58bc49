// Files placed in a folder all together or not at all, the index last: a rename that fails at any
// step leaves every name as it was; when even putting them back fails, the folder is left without
// an index rather than with a new index beside an old file, and the next recovery puts them back.
// A program killed at any step leaves what the next recovery turns into one whole set, and a set
// at work in another program is left alone; a recovery or a clearing killed or failing at any call
// leaves nothing the next one does not clear, not even an empty staging folder. Names are moved,
// never followed, and a file this user may not write is not replaced. All of it works where /proc
// cannot be reached.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <iostream>
#include <map>
#include <string>

#include "core/files/FileRename.h"
#include "core/files/ReplacingFile.h"
#include "core/files/ReplacingFileSet.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/WithoutProc.h"

using platform::db::test::FailingDisk;

namespace {

// Renames beneath the set: counted, the n-th failing (0: none), and every later one as well when
// asked.
int setRenames = 0;
int setFailAt = 0;
bool setFailLater = false;
RenameCall setSystemRename = nullptr;

int CountingRename(int fromFolder, const char* from, int toFolder, const char* to,
                   unsigned int flags) {
    ++setRenames;
    if (setFailAt != 0 && (setRenames == setFailAt || (setFailLater && setRenames > setFailAt))) {
        errno = EIO;
        return -1;
    }
    return setSystemRename(fromFolder, from, toFolder, to, flags);
}

class CountedRenames {
public:
    CountedRenames(int failAt, bool later) {
        setRenames = 0;
        setFailAt = failAt;
        setFailLater = later;
        setSystemRename = SetRenameCallForTests(CountingRename);
    }
    ~CountedRenames() { SetRenameCallForTests(setSystemRename); }
    CountedRenames(const CountedRenames&) = delete;
    CountedRenames& operator=(const CountedRenames&) = delete;
};

bool Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(Put(path, bytes));
}

// The previous set: an index and one data file; the new one adds a second data file.
void WritePrevious(const QString& folder) {
    WriteFile(QDir(folder).filePath(QStringLiteral("Format.int")), "old index");
    WriteFile(QDir(folder).filePath(QStringLiteral("a.txt")), "old a");
}

// Writes the new set (index, a.txt, b.txt) into the set's staging folder.
bool WriteNew(ReplacingFileSet& files) {
    if (!files.Open()) return false;
    const QDir staging(files.Staging());
    return Put(staging.filePath(QStringLiteral("Format.int")), "new index") &&
           Put(staging.filePath(QStringLiteral("a.txt")), "new a") &&
           Put(staging.filePath(QStringLiteral("b.txt")), "new b");
}

// Places the new set; FALSE with what the set said when it failed.
bool PlaceNew(const QString& folder, QString& failedName, bool& restored) {
    ReplacingFileSet files(folder);
    EXPECT_TRUE(WriteNew(files));
    const bool placed = files.Place(QStringLiteral("Format.int"));
    failedName = files.FailedName();
    restored = files.Restored();
    return placed;
}

// A program placing the new set, killed (SIGKILL) just before its rename number `before`, just
// after its rename number `after`, or, with neither, once it has written the set.
int killBefore = 0;
int killAfter = 0;
int killRenames = 0;
RenameCall killSystemRename = nullptr;

int KillingRename(int fromFolder, const char* from, int toFolder, const char* to,
                  unsigned int flags) {
    ++killRenames;
    if (killRenames == killBefore) ::raise(SIGKILL);
    const int renamed = killSystemRename(fromFolder, from, toFolder, to, flags);
    if (killRenames == killAfter) ::raise(SIGKILL);
    return renamed;
}

// TRUE when the program was killed.
bool KilledPlacing(const QString& folder, int before, int after) {
    const pid_t child = ::fork();
    if (child == 0) {
        killBefore = before;
        killAfter = after;
        killSystemRename = SetRenameCallForTests(KillingRename);
        ReplacingFileSet files(folder);
        if (!WriteNew(files)) ::_exit(1);
        if (before == 0 && after == 0) ::raise(SIGKILL);
        files.Place(QStringLiteral("Format.int"));
        ::_exit(2);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

QStringList StagingFolders(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Dirs | QDir::Hidden);
}

}  // namespace

TEST(ReplacingFileSet, ARenameThatFailsAtAnyStepLeavesTheFolderAsItWas) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    WritePrevious(folder);
    const FolderEntries previous = EntriesOfFolder(folder);
    const FolderEntries placed = {
        {"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}};
    QString failedName;
    bool restored = true;
    int renames = 0;
    {
        const CountedRenames counted(0, false);
        ASSERT_TRUE(PlaceNew(folder, failedName, restored));
        renames = setRenames;
    }
    EXPECT_EQ(EntriesOfFolder(folder), placed);
    // The index steps aside, a.txt steps aside and takes its new file, b.txt takes its file, the
    // new index takes its name.
    ASSERT_EQ(renames, 5);
    const char* failing[] = {"Format.int", "a.txt", "a.txt", "b.txt", "Format.int"};
    for (int n = 1; n <= renames; ++n) {
        for (const bool later : {false, true}) {
            SCOPED_TRACE(QStringLiteral("rename %1 failing%2")
                             .arg(n)
                             .arg(later ? ", and every one after it" : "")
                             .toStdString());
            ASSERT_TRUE(QDir(folder).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(folder));
            WritePrevious(folder);
            {
                const CountedRenames counted(n, later);
                EXPECT_FALSE(PlaceNew(folder, failedName, restored));
            }
            EXPECT_EQ(failedName, QString::fromUtf8(failing[n - 1]));
            // Nothing had moved before the first rename; after it only putting back can fail.
            EXPECT_EQ(restored, !later || n == 1);
            if (restored) {
                EXPECT_EQ(EntriesOfFolder(folder), previous);
            } else {
                // No index, and what could not go back is kept in the staging folder.
                const FolderEntries left = EntriesOfFolder(folder);
                EXPECT_EQ(left.count(QStringLiteral("Format.int")), 0u);
                const QStringList staging =
                    QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Dirs | QDir::Hidden);
                ASSERT_EQ(staging.size(), 1);
                EXPECT_EQ(
                    EntriesOfFolder(QDir(folder).filePath(staging[0]) + QStringLiteral("/.kept"))
                        .at(QStringLiteral("Format.int")),
                    QByteArray("old index"));
                // The next recovery in the folder puts it back.
                ReplacingFileSet next(folder);
                ASSERT_TRUE(next.Recover(QStringLiteral("Format.int")))
                    << next.FailedName().toStdString();
                EXPECT_EQ(EntriesOfFolder(folder), previous);
            }
        }
    }
}

TEST(ReplacingFileSet, AFolderUnderANameIsRefusedAndALinkIsReplacedAsALink) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("exchange"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WritePrevious(folder);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("b.txt")));
    const FolderEntries previous = EntriesOfFolder(folder);
    QString failedName;
    bool restored = false;
    {
        ReplacingFileSet files(folder);
        ASSERT_TRUE(files.Open());
        WriteFile(QDir(files.Staging()).filePath(QStringLiteral("Format.int")), "new index");
        WriteFile(QDir(files.Staging()).filePath(QStringLiteral("b.txt")), "new b");
        EXPECT_FALSE(files.Place(QStringLiteral("Format.int")));
        EXPECT_EQ(files.FailedName(), QStringLiteral("b.txt"));
        EXPECT_EQ(files.Error(), EISDIR);
        EXPECT_TRUE(files.Restored());
    }
    EXPECT_EQ(EntriesOfFolder(folder), previous);

    // A link under a name goes as a link; the file it leads to keeps its bytes.
    ASSERT_TRUE(QDir(folder).rmdir(QStringLiteral("b.txt")));
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("a.txt"))));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    WriteFile(elsewhere, "another program's file");
    PlantedLinks::Link(elsewhere, QDir(folder).filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(PlaceNew(folder, failedName, restored));
    EXPECT_EQ(EntriesOfFolder(folder),
              (FolderEntries{{"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}}));
    QFile pointee(elsewhere);
    ASSERT_TRUE(pointee.open(QIODevice::ReadOnly));
    EXPECT_EQ(pointee.readAll(), QByteArray("another program's file"));
}

// A program killed at any step leaves a staging folder; the next recovery in the folder turns what
// it left into one whole set and removes the staging folder: the previous set while the new index
// had not taken its name, the new one once it had.
TEST(ReplacingFileSet, WhatAKilledProgramLeftIsPutBackIntoOneWholeSet) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    WritePrevious(folder);
    const FolderEntries previous = EntriesOfFolder(folder);
    const FolderEntries placed = {
        {"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}};
    const struct {
        int before;
        int after;
        const char* when;
    } kills[] = {
        {0, 0, "once it has written the set"},
        {1, 0, "before the index steps aside"},
        {2, 0, "before a.txt steps aside"},
        {3, 0, "before a.txt takes its new file"},
        {4, 0, "before b.txt, which held nothing, takes its file"},
        {5, 0, "before the new index takes its name"},
        {0, 5, "after the new index took its name"},
    };
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.when);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        WritePrevious(folder);
        ASSERT_TRUE(KilledPlacing(folder, kill.before, kill.after));
        EXPECT_EQ(StagingFolders(folder).size(), 1);
        // Once a file has moved, the folder holds no index until the set is whole.
        if (kill.before > 1) {
            EXPECT_FALSE(NameExists(QDir(folder).filePath(QStringLiteral("Format.int"))));
        }

        ReplacingFileSet next(folder);
        ASSERT_TRUE(next.Recover(QStringLiteral("Format.int"))) << next.FailedName().toStdString();
        EXPECT_EQ(EntriesOfFolder(folder), kill.after != 0 ? placed : previous);
    }
}

// A set at work (its staging folder held; two sets of one program hold their folders against each
// other as two programs do) is left alone by a recovery, which clears away the staging folder of
// a program that died, its hold's file no longer locked.
TEST(ReplacingFileSet, ARecoveryLeavesASetAtWorkAlone) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    WritePrevious(folder);
    ReplacingFileSet working(folder);
    ASSERT_TRUE(WriteNew(working));
    const FolderEntries staged = EntriesOfFolder(working.Staging());
    const QString dead = QDir(folder).filePath(QStringLiteral(".0123abcd.part"));
    ASSERT_TRUE(QDir().mkpath(dead));
    WriteFile(QDir(dead).filePath(QStringLiteral("a.txt")), "dead a");
    WriteFile(QDir(dead).filePath(StagingHold::FileName()), "");

    ReplacingFileSet other(folder);
    ASSERT_TRUE(other.Recover(QStringLiteral("Format.int"))) << other.FailedName().toStdString();
    EXPECT_EQ(EntriesOfFolder(working.Staging()), staged);
    EXPECT_FALSE(NameExists(dead));
    ASSERT_TRUE(working.Place(QStringLiteral("Format.int")));
}

// A recovery whose putting back fails names the file and leaves the folder without an index; the
// next one goes on where it stopped.
TEST(ReplacingFileSet, ARecoveryThatFailsNamesTheFileAndTheNextOneGoesOn) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    WritePrevious(folder);
    const FolderEntries previous = EntriesOfFolder(folder);
    // Killed before b.txt took its file: a.txt holds its new file, the old one is kept aside.
    ASSERT_TRUE(KilledPlacing(folder, 4, 0));
    {
        const CountedRenames counted(1, false);
        ReplacingFileSet next(folder);
        EXPECT_FALSE(next.Recover(QStringLiteral("Format.int")));
        EXPECT_EQ(next.FailedName(), QStringLiteral("a.txt"));
        EXPECT_EQ(next.Error(), EIO);
    }
    EXPECT_FALSE(NameExists(QDir(folder).filePath(QStringLiteral("Format.int"))));
    EXPECT_EQ(StagingFolders(folder).size(), 1);
    ReplacingFileSet last(folder);
    ASSERT_TRUE(last.Recover(QStringLiteral("Format.int"))) << last.FailedName().toStdString();
    EXPECT_EQ(EntriesOfFolder(folder), previous);
}

// An earlier file its owner made read-only (or another user's that this user may not write) is
// refused, named, before anything moves; the folder stays as it was.
TEST(ReplacingFileSet, AnEarlierFileThisUserMayNotWriteIsRefusedBeforeAnythingMoves) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    WritePrevious(folder);
    ASSERT_EQ(::chmod(QFile::encodeName(folder + QStringLiteral("/Format.int")).constData(), 0666),
              0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder + QStringLiteral("/a.txt")).constData(), 0444), 0);
    const FolderEntries previous = EntriesOfFolder(folder);
    enum Failure { kPlaced = 1, kOtherName = 2, kOtherError = 4, kNotRestored = 8 };
    const int failures = AsAnOrdinaryUser([&] {
        ReplacingFileSet files(folder);
        if (!WriteNew(files)) return 64;
        int failed = 0;
        if (files.Place(QStringLiteral("Format.int"))) failed |= kPlaced;
        if (files.FailedName() != u"a.txt") failed |= kOtherName;
        if (files.Error() != EACCES) failed |= kOtherError;
        if (!files.Restored()) failed |= kNotRestored;
        return failed;
    });
    ASSERT_LT(failures, 16) << "the child could not become an ordinary user: " << failures;
    EXPECT_FALSE(failures & kPlaced) << "replaced the read-only file";
    EXPECT_FALSE(failures & kOtherName) << "another file named";
    EXPECT_FALSE(failures & kOtherError) << "another cause given";
    EXPECT_FALSE(failures & kNotRestored);
    EXPECT_EQ(EntriesOfFolder(folder), previous);
}

namespace {

// The one staging folder in the folder (empty when there is not exactly one).
QString StagingFolder(const QString& folder) {
    const QStringList staging = StagingFolders(folder);
    return staging.size() == 1 ? QDir(folder).filePath(staging[0]) : QString();
}

void Chmod(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

}  // namespace

// What a killed program left, made over: a link in its staging folder to a folder beside, or to
// the books' folder above the folder (the year file there), or a file with bytes among its marks.
// The recovery reaches nothing through a link, and takes back only the regular files the set put
// there and removes only the names it marked with empty files; the staging folder goes.
TEST(ReplacingFileSet, ARecoveryNeverReachesOutsideTheFolderThroughALink) {
    QTemporaryDir dir;
    const QString books = dir.filePath(QStringLiteral("books"));
    const QString folder = books + QStringLiteral("/exchange");
    const QString beside = books + QStringLiteral("/beside");
    const FolderEntries besideFiles = {
        {"Format.int", "beside index"}, {"a.txt", "beside a"}, {"b.txt", "beside b"}};
    const FolderEntries previousIndex = {
        {"Format.int", "old index"}, {"a.txt", "old a"}, {"b.txt", "new b"}};
    const struct {
        const char* made;
        const char* link;    // in the staging folder
        const char* target;  // relative to the staging folder; null for the folder beside
        FolderEntries left;
        const char* bytes = nullptr;  // instead of a link, a file with these bytes
    } cases[] = {
        {".added a link to a folder beside", ".added", nullptr, previousIndex},
        {".added a link to the books' folder", ".added", "../..", previousIndex},
        // The old index goes back; a.txt, whose old file is not the set's, keeps the new one.
        {".kept/a.txt a link to a file beside",
         ".kept/a.txt",
         "../../beside/a.txt",
         {{"Format.int", "old index"}, {"a.txt", "new a"}}},
        {".kept a link to a folder beside",
         ".kept",
         nullptr,
         {{"a.txt", "new a"}, {"b.txt", "new b"}}},
        // No mark the set made: the person's file of that name stays.
        {"a file with bytes in .added",
         ".added/notes.txt",
         nullptr,
         {{"Format.int", "old index"}, {"a.txt", "old a"}, {"notes.txt", "mine"}},
         "not empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        ASSERT_TRUE(QDir(books).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(beside));
        for (const auto& [name, bytes] : besideFiles) WriteFile(beside + u'/' + name, bytes);
        WriteFile(books + QStringLiteral("/2007.kvd"), "the year");
        WritePrevious(folder);
        if (c.bytes) WriteFile(folder + QStringLiteral("/notes.txt"), "mine");
        // Killed before the new index takes its name: a.txt and b.txt hold the new files, the old
        // ones are kept aside, and b.txt is marked as having held nothing.
        ASSERT_TRUE(KilledPlacing(folder, 5, 0));
        const QString staging = StagingFolder(folder);
        ASSERT_FALSE(staging.isEmpty());
        const QString link = staging + u'/' + QString::fromUtf8(c.link);
        if (c.bytes) {
            WriteFile(link, c.bytes);
        } else {
            if (QFileInfo(link).isDir())
                ASSERT_TRUE(QDir(link).removeRecursively());
            else
                ASSERT_TRUE(QFile::remove(link));
            PlantedLinks::Link(c.target ? QString::fromUtf8(c.target) : beside, link);
        }

        ReplacingFileSet next(folder);
        EXPECT_TRUE(next.Recover(QStringLiteral("Format.int"))) << next.FailedName().toStdString();
        EXPECT_EQ(EntriesOfFolder(folder), c.left);
        EXPECT_EQ(EntriesOfFolder(beside), besideFiles);
        EXPECT_EQ(EntriesOfFolder(books).count(QStringLiteral("2007.kvd")), 1u);
    }
}

// Hidden folders of a person's that look like a staging folder, a real one of such a name without
// the hold's file among them, and a link of such a name: neither a recovery nor a set placed
// touches them, nor what the link leads to.
TEST(ReplacingFileSet, LookAlikesOfAStagingFolderStayUntouched) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("exchange"));
    const QString beside = dir.filePath(QStringLiteral("beside"));
    ASSERT_TRUE(QDir().mkpath(beside));
    WriteFile(beside + QStringLiteral("/a.txt"), "beside a");
    WriteFile(beside + QStringLiteral("/.held"), "");
    ASSERT_TRUE(QDir().mkpath(folder));
    WritePrevious(folder);
    for (const char* name : {".old.part", ".zzzzzzzz.part", ".0badcafe.part"}) {
        const QString lookAlike = folder + u'/' + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(lookAlike));
        WriteFile(lookAlike + QStringLiteral("/a.txt"), "mine");
    }
    WriteFile(folder + QStringLiteral("/.zzzzzzzz.part/.held"), "");
    PlantedLinks::Link(beside, folder + QStringLiteral("/.1234abcd.part"));
    const auto lookAlikes = [&] {
        std::map<QString, FolderEntries> held;
        for (const char* name : {".old.part", ".zzzzzzzz.part", ".0badcafe.part"})
            held[QString::fromUtf8(name)] =
                EntriesOfFolder(folder + u'/' + QString::fromUtf8(name));
        held[QStringLiteral("beside")] = EntriesOfFolder(beside);
        held[QStringLiteral("exchange")] = EntriesOfFolder(folder);
        held[QStringLiteral("exchange")].erase(QStringLiteral("Format.int"));
        held[QStringLiteral("exchange")].erase(QStringLiteral("a.txt"));
        held[QStringLiteral("exchange")].erase(QStringLiteral("b.txt"));
        return held;
    };
    const auto before = lookAlikes();

    ReplacingFileSet recovery(folder);
    EXPECT_TRUE(recovery.Recover(QStringLiteral("Format.int")))
        << recovery.FailedName().toStdString();
    QString failedName;
    bool restored = false;
    EXPECT_TRUE(PlaceNew(folder, failedName, restored)) << failedName.toStdString();
    ReplacingFileSet after(folder);
    EXPECT_TRUE(after.Recover(QStringLiteral("Format.int"))) << after.FailedName().toStdString();
    EXPECT_EQ(lookAlikes(), before);
    EXPECT_TRUE(PlantedLinks::IsLink(folder + QStringLiteral("/.1234abcd.part")));
}

// A folder on a FUSE mount keeps a file removed while it is open, under a hidden name, until it is
// closed; a share may take no byte locks. Set after set there, and the recovery of what a killed
// program left, leave nothing behind but the set.
TEST(ReplacingFileSet, FoldersThatKeepRemovedOpenFilesOrTakeNoLocksKeepNothingButTheSet) {
    const FolderEntries placed = {
        {"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}};
    for (const bool fuse : {true, false}) {
        SCOPED_TRACE(fuse ? "a FUSE mount" : "a share without byte locks");
        QTemporaryDir dir;
        const QString folder = dir.path();
        WritePrevious(folder);
        FailingDisk disk;
        if (fuse)
            disk.Lack(FailingDisk::kRemovingOpenFiles);
        else
            disk.RefuseLocksIn(folder);
        for (int n = 0; n < 2; ++n) {
            ReplacingFileSet recovery(folder);
            EXPECT_TRUE(recovery.Recover(QStringLiteral("Format.int")))
                << recovery.FailedName().toStdString() << " " << recovery.Error();
            QString failedName;
            bool restored = false;
            EXPECT_TRUE(PlaceNew(folder, failedName, restored)) << failedName.toStdString();
            EXPECT_EQ(EntriesOfFolder(folder), placed);
        }
        // Where no lock tells whether its program lives, what a killed one left stays.
        if (!fuse) continue;
        ASSERT_TRUE(KilledPlacing(folder, 4, 0));
        ReplacingFileSet recovery(folder);
        EXPECT_TRUE(recovery.Recover(QStringLiteral("Format.int")))
            << recovery.FailedName().toStdString();
        EXPECT_EQ(EntriesOfFolder(folder), placed);
    }
}

// A folder this user may only read, beside what a killed program left: with the set whole in it,
// the recovery passes the staging folder over (a program that may write clears it); with names
// to put back, it says which it could not.
TEST(ReplacingFileSet, InAFolderThisUserMayOnlyReadOnlyWhatMustGoBackIsRefused) {
    const struct {
        int before;
        int after;
        const char* left;
        const char* failed;  // null: recovered
    } cases[] = {
        {0, 0, "once it had written the set", nullptr},
        {0, 5, "after the new index took its name", nullptr},
        {5, 0, "before the new index took its name", "a.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("exchange"));
        ASSERT_TRUE(QDir().mkpath(folder));
        Chmod(dir.path(), 0755);
        WritePrevious(folder);
        ASSERT_TRUE(KilledPlacing(folder, c.before, c.after));
        const QString staging = StagingFolder(folder);
        ASSERT_FALSE(staging.isEmpty());
        for (const QString& inner : {staging + QStringLiteral("/.kept"),
                                     staging + QStringLiteral("/.added"), staging, folder})
            if (QFileInfo::exists(inner)) Chmod(inner, 0555);
        const FolderEntries before = EntriesOfFolder(folder);
        enum { kRecovered = 1, kOtherName = 2, kOtherError = 4 };
        const int said = AsAnOrdinaryUser([&] {
            ReplacingFileSet files(folder);
            if (files.Recover(QStringLiteral("Format.int"))) return int(kRecovered);
            return (files.FailedName() == QString::fromUtf8(c.failed ? c.failed : "")
                        ? 0
                        : kOtherName) |
                   (files.Error() == EACCES ? 0 : kOtherError);
        });
        ASSERT_LT(said, 8) << "the child could not become an ordinary user: " << said;
        EXPECT_EQ(said, c.failed ? 0 : int(kRecovered));
        EXPECT_EQ(EntriesOfFolder(folder), before);
        for (const QString& inner : {folder, staging, staging + QStringLiteral("/.kept"),
                                     staging + QStringLiteral("/.added")})
            if (QFileInfo::exists(inner)) Chmod(inner, 0755);
    }
}

// A staging folder the recovery cannot remove, and a hold's file it cannot open, are named with
// their cause: the recovery does not pass them over.
TEST(ReplacingFileSet, AStagingFolderThatCannotGoOrAHoldThatCannotBeOpenedIsNamed) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("exchange"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Chmod(dir.path(), 0755);
    WritePrevious(folder);
    ASSERT_TRUE(KilledPlacing(folder, 0, 0));
    const QString staging = StagingFolder(folder);
    ASSERT_FALSE(staging.isEmpty());
    const QString name = QFileInfo(staging).fileName();
    {
        FailingDisk disk;
        disk.RefuseRemoving(staging, EBUSY);
        ReplacingFileSet files(folder);
        EXPECT_FALSE(files.Recover(QStringLiteral("Format.int")));
        EXPECT_EQ(files.FailedName(), name);
        EXPECT_EQ(files.Error(), EBUSY);
    }
    ASSERT_TRUE(QDir(staging).exists());
    WriteFile(staging + QStringLiteral("/.held"), "");
    Chmod(staging + QStringLiteral("/.held"), 0);
    Chmod(staging, 0755);
    Chmod(folder, 0777);
    const int said = AsAnOrdinaryUser([&] {
        ReplacingFileSet files(folder);
        if (files.Recover(QStringLiteral("Format.int"))) return 1;
        return (files.FailedName() == name + QStringLiteral("/.held") ? 0 : 2) |
               (files.Error() == EACCES ? 0 : 4);
    });
    EXPECT_EQ(said, 0);
    EXPECT_TRUE(QFileInfo::exists(staging + QStringLiteral("/.held")));
}

namespace {

// Writes the file whole (ReplacingFile), as the program writes a set's files.
bool PutWhole(const QString& path, const QByteArray& bytes) {
    ReplacingFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

// Where /proc cannot be reached (a chroot, a container or a rescue system started without it), the
// recovery puts back what a program killed placing its set left, a set written through files
// written whole is placed, and a placement whose rename fails puts every name back.
TEST(ReplacingFileSet, WithoutProcTheRecoveryAndThePlacementStillWork) {
    const FolderEntries placed = {
        {"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}};
    for (const MissingProc how : {MissingProc::Covered, MissingProc::Failing}) {
        SCOPED_TRACE(how == MissingProc::Covered ? "/proc covered" : "/proc failing every call");
        QTemporaryDir dir;
        const QString folder = dir.path();
        WritePrevious(folder);
        const FolderEntries previous = EntriesOfFolder(folder);
        // Killed before the new index took its name: a.txt and b.txt hold the new files.
        ASSERT_TRUE(KilledPlacing(folder, 5, 0));
        enum {
            kNotRecovered = 1,
            kNotPutBack = 2,
            kNotPlaced = 4,
            kNotWhole = 8,
            kNotRestored = 16
        };
        const int failures = WithoutProc(how, [&] {
            int failed = 0;
            ReplacingFileSet recovery(folder);
            if (!recovery.Recover(QStringLiteral("Format.int"))) failed |= kNotRecovered;
            if (EntriesOfFolder(folder) != previous) failed |= kNotPutBack;
            {
                ReplacingFileSet files(folder);
                bool written = files.Open();
                for (const auto& [name, bytes] : placed)
                    written = written && PutWhole(QDir(files.Staging()).filePath(name), bytes);
                if (!written || !files.Place(QStringLiteral("Format.int"))) failed |= kNotPlaced;
            }
            if (EntriesOfFolder(folder) != placed) failed |= kNotWhole;
            // a.txt steps aside and cannot take its new file.
            const CountedRenames counted(3, false);
            QString failedName;
            bool restored = false;
            if (PlaceNew(folder, failedName, restored) || !restored ||
                EntriesOfFolder(folder) != placed)
                failed |= kNotRestored;
            return failed;
        });
        if (failures == kNoNamespaceHere) {
            std::cout << "[  NOTE    ] this machine gives no namespace to cover /proc in\n";
            continue;
        }
        EXPECT_FALSE(failures & kNotRecovered) << "the recovery failed";
        EXPECT_FALSE(failures & kNotPutBack) << "the names did not get back what they held";
        EXPECT_FALSE(failures & kNotPlaced) << "the set was not placed";
        EXPECT_FALSE(failures & kNotWhole) << "the folder does not hold the set alone";
        EXPECT_FALSE(failures & kNotRestored) << "a failed placement did not put the names back";
        EXPECT_LT(failures, 32) << "the child ended with " << failures;
    }
}

// An empty folder of a staging folder's name, as a program killed between making its staging
// folder and marking it leaves one, goes with the next recovery; a program at that very step
// (its folder made, not yet marked) whose folder another's recovery removes makes another and
// places its set.
TEST(ReplacingFileSet, AnEmptyStagingFolderGoesAndAProgramMakingOneMakesAnother) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    WritePrevious(folder);
    const FolderEntries previous = EntriesOfFolder(folder);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral(".0123abcd.part")));
    ReplacingFileSet recovery(folder);
    ASSERT_TRUE(recovery.Recover(QStringLiteral("Format.int")))
        << recovery.FailedName().toStdString();
    EXPECT_EQ(EntriesOfFolder(folder), previous);

    FailingDisk disk;
    QStringList cleared;
    disk.AfterMakingFolder([&](const QString& path) {
        if (!cleared.isEmpty() ||
            QFileInfo(path).dir().canonicalPath() != QDir(folder).canonicalPath())
            return;
        cleared << QFileInfo(path).fileName();
        ReplacingFileSet other(folder);
        EXPECT_TRUE(other.Recover(QStringLiteral("Format.int")))
            << other.FailedName().toStdString();
        EXPECT_FALSE(NameExists(path)) << "the empty staging folder stayed";
    });
    QString failedName;
    bool restored = false;
    EXPECT_TRUE(PlaceNew(folder, failedName, restored)) << failedName.toStdString();
    ASSERT_EQ(cleared.size(), 1);
    EXPECT_EQ(EntriesOfFolder(folder),
              (FolderEntries{{"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}}));
}

namespace {

// A child that clears what a set left in the folder (or, `own`, places a set and clears its own
// staging folder), killed just before its call number `at` of those that rename or remove a name,
// or with that call failing (EIO). Its exit code: 0 when all went through, 1 when the recovery
// said it failed, 2 when it failed with another cause, 3 when it never came to that call.
enum class AtTheCall { Killed, Failing };

int ClearingWith(const QString& folder, bool own, int at, AtTheCall how) {
    const pid_t child = ::fork();
    if (child == 0) {
        ReplacingFileSet* const placed = own ? new ReplacingFileSet(folder) : nullptr;
        if (placed && (!WriteNew(*placed) || !placed->Place(QStringLiteral("Format.int"))))
            ::_exit(4);
        FailingDisk disk;
        int calls = 0;
        // TRUE when the call now made is the one.
        const auto reached = [&] {
            if (++calls != at) return false;
            if (how == AtTheCall::Killed) ::raise(SIGKILL);
            return true;
        };
        disk.BeforeRename([&](const QString&, const QString&) {
            if (reached()) disk.FailRenameAt(1, EIO);
        });
        disk.BeforeRemoving([&](const QString&) { return reached() ? EIO : 0; });
        int said = 0;
        if (placed) {
            delete placed;
        } else {
            ReplacingFileSet recovery(folder);
            if (!recovery.Recover(QStringLiteral("Format.int")))
                said = recovery.Error() == EIO ? 1 : 2;
        }
        ::_exit(calls < at ? 3 : said);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return SIGKILL + 100;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// What a set left cleared away (put back first where it must be), or a placed set clearing its
// own staging folder, killed just before each of its renames and removals, or with that call
// failing: the next recovery leaves the folder holding one whole set and nothing else, no staging
// folder, not even an empty one.
TEST(ReplacingFileSet, AClearingKilledOrFailingAtAnyCallLeavesNothing) {
    const FolderEntries placed = {
        {"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}};
    const struct {
        const char* what;
        int before;  // where the placing program was killed (KilledPlacing)
        int after;
        bool own;  // the set placed clears its own staging folder
    } cases[] = {
        {"a set killed once written", 0, 0, false},
        {"a set killed before its index took its name", 5, 0, false},
        {"a set killed after its index took its name", 0, 5, false},
        {"a set placed, clearing its own staging folder", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const AtTheCall how : {AtTheCall::Killed, AtTheCall::Failing}) {
            int calls = 0;
            for (int at = 1;; ++at) {
                SCOPED_TRACE((how == AtTheCall::Killed ? "killed before call " : "failing call ") +
                             std::to_string(at));
                QTemporaryDir dir;
                const QString folder = dir.path();
                WritePrevious(folder);
                const FolderEntries previous = EntriesOfFolder(folder);
                if (!c.own) ASSERT_TRUE(KilledPlacing(folder, c.before, c.after));
                const int ended = ClearingWith(folder, c.own, at, how);
                if (ended == 3) break;
                calls = at;
                if (how == AtTheCall::Killed) {
                    EXPECT_EQ(ended, SIGKILL + 100);
                } else if (!c.own) {
                    EXPECT_EQ(ended, 1) << "the failure was not said, or not as EIO";
                }
                ReplacingFileSet next(folder);
                ASSERT_TRUE(next.Recover(QStringLiteral("Format.int")))
                    << next.FailedName().toStdString();
                EXPECT_EQ(EntriesOfFolder(folder), c.own || c.after != 0 ? placed : previous);
            }
            EXPECT_GE(calls, 3);
        }
    }
}
