// Files placed in a folder all together or not at all, the index last: a rename that fails at any
// step leaves every name as it was; when even putting them back fails, the folder is left without
// an index rather than with a new index beside an old file, and the next recovery puts them back.
// A program killed at any step leaves what the next recovery turns into one whole set, and a set
// at work in another program is left alone. Names are moved, never followed, and a file this user
// may not write is not replaced.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <map>

#include "core/files/FileRename.h"
#include "core/files/ReplacingFileSet.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PlantedLinks.h"

namespace {

// Renames beneath the set: counted, the n-th failing (0: none), and every later one as well when
// asked.
int setRenames = 0;
int setFailAt = 0;
bool setFailLater = false;
RenameCall setSystemRename = nullptr;

int CountingRename(const char* from, const char* to, unsigned int flags) {
    ++setRenames;
    if (setFailAt != 0 && (setRenames == setFailAt || (setFailLater && setRenames > setFailAt))) {
        errno = EIO;
        return -1;
    }
    return setSystemRename(from, to, flags);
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

using Entries = std::map<QString, QByteArray>;

// Every entry of the folder, hidden ones included, with its bytes ("<folder>", "<link>").
Entries InFolder(const QString& folder) {
    Entries entries;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(entry.filePath());
        entries[entry.fileName()] = entry.isSymLink()                ? QByteArray("<link>")
                                    : entry.isDir()                  ? QByteArray("<folder>")
                                    : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                     : QByteArray("<unread>");
    }
    return entries;
}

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

int KillingRename(const char* from, const char* to, unsigned int flags) {
    ++killRenames;
    if (killRenames == killBefore) ::raise(SIGKILL);
    const int renamed = killSystemRename(from, to, flags);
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
    const Entries previous = InFolder(folder);
    const Entries placed = {{"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}};
    QString failedName;
    bool restored = true;
    int renames = 0;
    {
        const CountedRenames counted(0, false);
        ASSERT_TRUE(PlaceNew(folder, failedName, restored));
        renames = setRenames;
    }
    EXPECT_EQ(InFolder(folder), placed);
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
                EXPECT_EQ(InFolder(folder), previous);
            } else {
                // No index, and what could not go back is kept in the staging folder.
                const Entries left = InFolder(folder);
                EXPECT_EQ(left.count(QStringLiteral("Format.int")), 0u);
                const QStringList staging =
                    QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Dirs | QDir::Hidden);
                ASSERT_EQ(staging.size(), 1);
                EXPECT_EQ(InFolder(QDir(folder).filePath(staging[0]) + QStringLiteral("/.kept"))
                              .at(QStringLiteral("Format.int")),
                          QByteArray("old index"));
                // The next recovery in the folder puts it back.
                ReplacingFileSet next(folder);
                ASSERT_TRUE(next.Recover(QStringLiteral("Format.int")))
                    << next.FailedName().toStdString();
                EXPECT_EQ(InFolder(folder), previous);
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
    const Entries previous = InFolder(folder);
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
    EXPECT_EQ(InFolder(folder), previous);

    // A link under a name goes as a link; the file it leads to keeps its bytes.
    ASSERT_TRUE(QDir(folder).rmdir(QStringLiteral("b.txt")));
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("a.txt"))));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    WriteFile(elsewhere, "another program's file");
    PlantedLinks::Link(elsewhere, QDir(folder).filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(PlaceNew(folder, failedName, restored));
    EXPECT_EQ(InFolder(folder),
              (Entries{{"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}}));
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
    const Entries previous = InFolder(folder);
    const Entries placed = {{"Format.int", "new index"}, {"a.txt", "new a"}, {"b.txt", "new b"}};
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
        EXPECT_EQ(InFolder(folder), kill.after != 0 ? placed : previous);
    }
}

// A set at work (its staging folder held; two sets of one program hold their folders against each
// other as two programs do) is left alone by a recovery, which clears away the staging folder of
// a program that died before it could mark its folder as held.
TEST(ReplacingFileSet, ARecoveryLeavesASetAtWorkAlone) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    WritePrevious(folder);
    ReplacingFileSet working(folder);
    ASSERT_TRUE(WriteNew(working));
    const Entries staged = InFolder(working.Staging());
    const QString dead = QDir(folder).filePath(QStringLiteral(".0123abcd.part"));
    ASSERT_TRUE(QDir().mkpath(dead));
    WriteFile(QDir(dead).filePath(QStringLiteral("a.txt")), "dead a");

    ReplacingFileSet other(folder);
    ASSERT_TRUE(other.Recover(QStringLiteral("Format.int"))) << other.FailedName().toStdString();
    EXPECT_EQ(InFolder(working.Staging()), staged);
    EXPECT_FALSE(NameExists(dead));
    ASSERT_TRUE(working.Place(QStringLiteral("Format.int")));
}

// A recovery whose putting back fails names the file and leaves the folder without an index; the
// next one goes on where it stopped.
TEST(ReplacingFileSet, ARecoveryThatFailsNamesTheFileAndTheNextOneGoesOn) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    WritePrevious(folder);
    const Entries previous = InFolder(folder);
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
    EXPECT_EQ(InFolder(folder), previous);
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
    const Entries previous = InFolder(folder);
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
    EXPECT_EQ(InFolder(folder), previous);
}
