// Path, year-file name and text helpers of the file tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/files/FileTools.h"

namespace {

// Tests the static helpers of CFileTools, first those that work on text alone and then those that
// search folders. The text helpers run through tables whose strings are UTF-8 and become QString
// in the loops. Several helpers change their arguments in place, so the loops hand them fresh
// copies and check the return value together with what was written back. The searches use a
// fixture that builds small trees of empty files under a temporary root.
struct PathCase {
    const char* path;
    const char* extension;
    const char* title;
    const char* folder;
};

// The extension comes back in upper case without its dot and is cut at the last dot: "B.C.D" gives
// D and title B.C. The folder loses its final separator, and "C:\" alone gives an empty one. A
// path that mixes separators gets its folder with slashes only, "C:/A/B".
TEST(FileToolsTest, SplitsPathsWithEitherSeparator) {
    const PathCase cases[] = {
        {"C:\\A.B\\FILE", "", "FILE", "C:\\A.B"},
        {"c:/x/a.qxr", "QXR", "a", "c:/x"},
        {"C:\\A\\B.C.D", "D", "B.C", "C:\\A"},
        {"C:\\B.kvd", "KVD", "B", "C:"},
        {"C:\\", "", "", ""},
        {"B.kvd", "KVD", "B", ""},
        {"C:\\A\\B\\", "", "", "C:\\A"},
        {"/home/用户/报表.qxr", "QXR", "报表", "/home/用户"},
        {"C:\\A/B\\c.bsj", "BSJ", "c", "C:/A/B"},
    };
    for (const PathCase& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(CFileTools::GetExtension(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(CFileTools::GetTitle(path), QString::fromUtf8(c.title)) << c.path;
        EXPECT_EQ(CFileTools::GetFolder(path), QString::fromUtf8(c.folder)) << c.path;
    }
}

struct YearPathCase {
    const char* path;
    int code;
    const char* base;
    int year;
    const char* rest;
};

// With code 1 the path is split at its first all-digit part: "D:\X\2007.kvd\12\3" gives base
// "D:\X\2007.kvd", year 12 and rest "3", since 2007.kvd is not a number. Without such a part the
// year is 0 and the rest empty. Codes 2, 3 and -2 go by the extension and leave the outputs alone.
TEST(FileToolsTest, ParseYearFilePath) {
    const YearPathCase cases[] = {
        {"D:\\DATA\\SET\\2007\\05\\11", 1, "D:\\DATA\\SET", 2007, "05\\11"},
        {"D:\\DATA\\SET", 1, "D:\\DATA\\SET", 0, ""},
        {"D:\\X\\2007.kvd\\12\\3", 1, "D:\\X\\2007.kvd", 12, "3"},
        {"/home/u/帐套/2007/05", 1, "/home/u/帐套", 2007, "05"},
        // The case stays: the base still names the folder on a case-sensitive file system.
        {"/home/u/Set/2007", 1, "/home/u/Set", 2007, ""},
        {"05", 1, "", 5, ""},
        {"D:\\R\\a.qxr", 2, "untouched", -9, "untouched"},
        {"D:\\R\\a.BSJ", 3, "untouched", -9, "untouched"},
        {"D:\\R\\a.txt", -2, "untouched", -9, "untouched"},
    };
    for (const YearPathCase& c : cases) {
        // Start values that no split produces, so that an output left alone can be told from one
        // that was set.
        QString base = QStringLiteral("untouched");
        QString rest = QStringLiteral("untouched");
        int year = -9;
        EXPECT_EQ(CFileTools::ParseYearFilePath(QString::fromUtf8(c.path), base, year, rest),
                  c.code)
            << c.path;
        EXPECT_EQ(base, QString::fromUtf8(c.base)) << c.path;
        EXPECT_EQ(year, c.year) << c.path;
        EXPECT_EQ(rest, QString::fromUtf8(c.rest)) << c.path;
    }
}

// The missing leading parts come from the reference. Against "D:\DATA\SET\2007\03", "05" replaces
// only the last number, while "2008\05" replaces both. Digits stay as typed, the reference's
// separator is used, and a path with its own folder stays unchanged, as does the path when either
// side is a report file.
TEST(FileToolsTest, MakeYearFilePathCompletesRelativeFolders) {
    const struct {
        const char* path;
        const char* reference;
        const char* result;
    } cases[] = {
        {"05", "D:\\DATA\\SET\\2007\\03", "D:\\DATA\\SET\\2007\\05"},
        {"2008\\05", "D:\\DATA\\SET\\2007\\03", "D:\\DATA\\SET\\2008\\05"},
        {"E:\\OTHER\\2009\\01", "D:\\DATA\\SET\\2007\\03", "E:\\OTHER\\2009\\01"},
        {"5", "D:\\X\\2007.kvd\\12\\3", "D:\\X\\2007.kvd\\12\\5"},
        {"7\\1", "D:\\X\\2007.kvd\\12\\3", "D:\\X\\2007.kvd\\7\\1"},
        {"05", "/data/set/2007/03", "/data/set/2007/05"},
        {"a.QXR", "D:\\DATA\\SET\\2007\\03", "a.QXR"},
        {"05", "D:\\R\\a.qxr", "05"},
    };
    for (const auto& c : cases) {
        QString path = QString::fromUtf8(c.path);
        CFileTools::MakeYearFilePath(path, QString::fromUtf8(c.reference));
        EXPECT_EQ(path, QString::fromUtf8(c.result)) << c.path << " against " << c.reference;
    }
}

// Counts are in bytes, a Chinese character being two. In the first case ESC B takes two bytes and
// ABC three, so 5 are consumed for 3 visible. With count 0, ESC B (2) and ESC O x x FS (5) make 7,
// and ABC is left unread.
TEST(FileToolsTest, StripEscapeCodesTakesVisibleBytes) {
    // Kept out of the literals: written in one literal, \x1B followed by B or A would be read as a
    // longer hex number.
    const QString esc(QChar(0x1B));
    const QString fs(QChar(0x1C));
    const struct {
        QString text;
        int count;
        QString visible;
        int taken;
        int consumed;
    } cases[] = {
        {esc + "BABCDE", 3, "ABC", 3, 5},
        // Count 0: only the leading style sequences are consumed.
        {esc + "B" + esc + "Oxx" + fs + "ABC", 0, "", 0, 7},
        {esc + "B" + "AB" + esc + "C" + "CD", 100, "ABCD", 4, 8},
        // A double-byte character is never split: the count grows to take it whole.
        {QStringLiteral("A会计"), 2, QStringLiteral("A会"), 3, 3},
        {QStringLiteral("会计"), 4, QStringLiteral("会计"), 4, 4},
        {"AB" + esc, 10, "AB", 2, 3},
        // After ESC a byte above "I" other than O, P, Q stays visible.
        {esc + "ZA", 5, "ZA", 2, 3},
        // O, P and Q without a following FS make a sequence of the ESC alone.
        {esc + "OAB", 5, "OAB", 3, 4},
    };
    for (const auto& c : cases) {
        QString text = c.text;
        int count = c.count;
        EXPECT_EQ(CFileTools::StripEscapeCodes(text, count), c.consumed) << c.text.toStdString();
        EXPECT_EQ(text, c.visible) << c.text.toStdString();
        // The count goes in as the wish and comes out as the visible bytes taken: fewer when the
        // text ends (100 becomes 4), more when a character must stay whole (2 becomes 3).
        EXPECT_EQ(count, c.taken) << c.text.toStdString();
    }
}

// Row and column count from 0; a newline ends a row and a tab a cell. The carriage return is not
// part of the line end and stays in the cell. A cell outside the text is empty.
TEST(FileToolsTest, GetTabbedCell) {
    const QString text = QStringLiteral("a\tb\n会计\td\r\n");
    EXPECT_EQ(CFileTools::GetTabbedCell(text, 0, 0), "a");
    EXPECT_EQ(CFileTools::GetTabbedCell(text, 0, 1), "b");
    EXPECT_EQ(CFileTools::GetTabbedCell(text, 1, 0), QStringLiteral("会计"));
    EXPECT_EQ(CFileTools::GetTabbedCell(text, 1, 1), "d\r");
    EXPECT_EQ(CFileTools::GetTabbedCell(text, 0, 2), "");
    EXPECT_EQ(CFileTools::GetTabbedCell(text, 2, 0), "");
}

TEST(FileToolsTest, DefaultLogFont) {
    LogFont font;
    // Set beforehand to show that the call overwrites fields already in use.
    font.lfItalic = 1;
    CFileTools::GetDefaultLogFont(font);
    EXPECT_EQ(font.lfHeight, 16);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfCharSet, 134);
    EXPECT_EQ(font.lfPitchAndFamily, 32);
    EXPECT_EQ(font.lfFaceName, QStringLiteral("宋体"));
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty root.
class ReportFilesTest : public ::testing::Test {
protected:
    void MakeFile(const QString& relative) {
        const QString path = root.filePath(relative);
        // Opening a QFile does not create missing folders, so they are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Path(const QString& relative) const { return root.filePath(relative); }

    QTemporaryDir root;
};

TEST_F(ReportFilesTest, FindReportFileWalksUpToTheMotherReport) {
    MakeFile(QStringLiteral("报表.qxr"));
    MakeFile(QStringLiteral("报表/sub/x.BSJ"));
    // Going up from 报表/sub, the folder 报表 has a report of the same name beside it, and that is the
    // result.
    EXPECT_EQ(CFileTools::FindReportFile(Path(QStringLiteral("报表/sub/x.BSJ"))),
              Path(QStringLiteral("报表.qxr")));
    EXPECT_EQ(CFileTools::FindReportFile(Path(QStringLiteral("其他/x.BSJ"))), "");
}

TEST_F(ReportFilesTest, FindBackupFile) {
    MakeFile(QStringLiteral("r.QXR"));
    // Must run before the next file is made: the report alone is no backup.
    EXPECT_FALSE(CFileTools::FindBackupFile(Path(QStringLiteral("r.QXR"))));
    MakeFile(QStringLiteral("r/deep/er/a.bsj"));
    EXPECT_TRUE(CFileTools::FindBackupFile(Path(QStringLiteral("r.QXR"))));

    // This report has no folder of its own, so only the BSJ file beside it can count.
    MakeFile(QStringLiteral("s.QXR"));
    MakeFile(QStringLiteral("s.BSJ"));
    EXPECT_TRUE(CFileTools::FindBackupFile(Path(QStringLiteral("s.QXR"))));
}

TEST_F(ReportFilesTest, FindFileRecursive) {
    MakeFile(QStringLiteral("a/b/target.BSJ"));
    MakeFile(QStringLiteral("a/other.txt"));
    // The folder goes in as the starting point and comes out as the full path of the file found.
    // The closing slash is not doubled in the result, and the pattern matches without regard to
    // case.
    QString folder = Path(QStringLiteral("a")) + "/";
    ASSERT_TRUE(CFileTools::FindFileRecursive(QStringLiteral("*.bsj"), folder));
    EXPECT_EQ(folder, Path(QStringLiteral("a/b/target.BSJ")));

    folder = Path(QStringLiteral("a"));
    EXPECT_FALSE(CFileTools::FindFileRecursive(QStringLiteral("*.QXR"), folder));
    for (const char* pattern : {"a b.BSJ", "#.BSJ", "%.BSJ", "a;b", "x/y", "x\\y"}) {
        // Set anew for each pattern, because the call may write to it.
        folder = Path(QStringLiteral("a"));
        EXPECT_FALSE(CFileTools::FindFileRecursive(QString::fromUtf8(pattern), folder)) << pattern;
    }
    // An empty starting folder finds nothing, although a BSJ file lies under the root.
    folder.clear();
    EXPECT_FALSE(CFileTools::FindFileRecursive(QStringLiteral("*.BSJ"), folder));
}

}  // namespace
