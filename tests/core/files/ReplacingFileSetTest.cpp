// Files placed in a folder all together or not at all, the index last: a rename that fails at any
// step leaves every name as it was; when even putting them back fails, the folder is left without
// an index rather than with a new index beside an old file. Names are moved, never followed.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <map>

#include "core/files/FileRename.h"
#include "core/files/ReplacingFileSet.h"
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

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The previous set: an index and one data file; the new one adds a second data file.
void WritePrevious(const QString& folder) {
    WriteFile(QDir(folder).filePath(QStringLiteral("Format.int")), "old index");
    WriteFile(QDir(folder).filePath(QStringLiteral("a.txt")), "old a");
}

// Places the new set; FALSE with what the set said when it failed.
bool PlaceNew(const QString& folder, QString& failedName, bool& restored) {
    ReplacingFileSet files(folder);
    EXPECT_TRUE(files.Open());
    WriteFile(QDir(files.Staging()).filePath(QStringLiteral("Format.int")), "new index");
    WriteFile(QDir(files.Staging()).filePath(QStringLiteral("a.txt")), "new a");
    WriteFile(QDir(files.Staging()).filePath(QStringLiteral("b.txt")), "new b");
    const bool placed = files.Place(QStringLiteral("Format.int"));
    failedName = files.FailedName();
    restored = files.Restored();
    return placed;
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
            const CountedRenames counted(n, later);
            EXPECT_FALSE(PlaceNew(folder, failedName, restored));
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
