// The generator's definitions and how it finds and opens a data set's business data file: by the
// year's title beside the year data file or by a stored path, never changing the process's
// folder; and which voucher kind is in use.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "business/generator/dialogs/GeneratorRefusals.h"
#include "tests/business/support/BusinessDataFile.h"

namespace {

using GeneratorDataSets = BusinessFixture;

// A code lies within another if it is equal to it or continues it after the separator. "1-2" is
// within "1", but "12" is not, since a plain prefix is not enough, and "1" is not within its own
// descendant "1-2". An empty relation covers every code tried here, the empty one included.
TEST(GeneratorDefinitions, CodesCoverThemselvesAndTheirDescendants) {
    const struct {
        const char* code;
        const char* relation;
        int within;
    } cases[] = {{"1-2", "1", 1}, {"12", "1", 0}, {"1", "1-2", 0},    {"", "", 1},
                 {"7", "", 1},    {"1", "1", 1},  {"1-2-3", "1-2", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(IsCodeWithin(QString::fromUtf8(c.code), QString::fromUtf8(c.relation), "-"),
                  c.within)
            << c.code << " in " << c.relation;
}

// Kind 0 is valid once the definitions are loaded, but here the lists are empty. The check has to
// answer 0 without indexing into them.
TEST(GeneratorDefinitions, ANeverLoadedDescriptorHasNothing) {
    CVoucherGenerator generator;
    EXPECT_TRUE(generator.m_dataSets.isEmpty());
    EXPECT_TRUE(generator.m_kinds.isEmpty());
    EXPECT_EQ(generator.GetCurrentKind(), -1);
    QString letter;
    EXPECT_EQ(generator.CheckVoucherLinks(0, QStringLiteral("000001"), letter), 0);
}

TEST_F(GeneratorDataSets, TheBuiltInDefinitions) {
    auto generator = Generator();
    ASSERT_EQ(generator->m_dataSets.size(), 1);
    const DataSetInfo& goods = generator->m_dataSets[0];
    EXPECT_EQ(goods.name, QStringLiteral("存货账套"));
    // A mask relative to the year data file's folder, not a path. Opening the data set replaces it
    // with the file found.
    EXPECT_EQ(goods.file, QStringLiteral(".\\*.CHD"));
    ASSERT_EQ(goods.categories.size(), 11);
    EXPECT_EQ(goods.categories[0].accountMark, '1');
    EXPECT_EQ(goods.categories[0].codeCaptions,
              (QStringList{QStringLiteral("仓    库"), QStringLiteral("存    货")}));
    EXPECT_EQ(goods.categories[10].name, QStringLiteral("进销差价(资产类)"));
    ASSERT_EQ(generator->m_kinds.size(), 9);
    QString letters;
    // A kind holds only an index into the back links, and the letter is read from there. This is
    // how two kinds can share one letter.
    for (const VoucherKindInfo& kind : generator->m_kinds)
        letters += QChar(generator->m_backLinks[kind.backLinkIndex].letter);
    EXPECT_EQ(letters, QStringLiteral("123451677"));  // 0 and 5 share '1', 7 and 8 share '7'
    // This back link names GdDir alone, so a voucher that uses it leaves the lines in P3
    // untouched.
    EXPECT_EQ(generator->m_backLinks[5].tables, QStringList{"GdDir"});
    EXPECT_EQ(generator->m_backLinks[5].numberColumns, QStringList{"SCER"});
}

// With the file moved to a subfolder, the built-in mask finds nothing and the opening fails. A row
// stored under the data set's name then supplies the full path.
TEST_F(GeneratorDataSets, AStoredPathReplacesTheMask) {
    const QString elsewhere = app.Folder() + QStringLiteral("/存货");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    data.reset();
    ASSERT_TRUE(QFile::rename(DataFilePath(), elsewhere + QStringLiteral("/2007.chd")));
    auto missing = Generator();
    EXPECT_EQ(missing->OpenDataSet(0, nullptr), 0);

    // The path is stored with backslashes and the extension in capitals, while the file on disk is
    // 2007.chd. Both differences have to be bridged when it is opened.
    Db().Execute(QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) "
                                "Values(9130,0,'存货账套','%1\\2007.CHD')")
                     .arg(QDir::toNativeSeparators(elsewhere).replace('/', '\\')));
    auto generator = Generator();
    EXPECT_TRUE(generator->m_dataSets[0].file.endsWith(QStringLiteral("\\2007.CHD")));
    std::unique_ptr<platform::db::Database> opened;
    EXPECT_EQ(generator->OpenDataSet(0, &opened), 1);
    ASSERT_TRUE(opened);
    // After opening, the entry holds the path as it is on disk, no longer the stored spelling.
    EXPECT_EQ(generator->m_dataSets[0].file, elsewhere + QStringLiteral("/2007.chd"));
}

TEST_F(GeneratorDataSets, TheYearsFileIsFoundWhateverItsCase) {
    data.reset();
    ASSERT_TRUE(QFile::rename(DataFilePath(), app.Folder() + QStringLiteral("/2007.chd")));
    // A decoy: 2006.CHD fits the mask *.CHD too, so only the year's title can make 2007.chd the
    // right choice.
    ASSERT_TRUE(MakeBusinessDataFile(app.Folder() + QStringLiteral("/2006.CHD")));
    const QString before = QDir::currentPath();
    auto generator = Generator();
    std::unique_ptr<platform::db::Database> opened;
    EXPECT_EQ(generator->OpenDataSet(0, &opened), 1);
    EXPECT_EQ(generator->m_dataSets[0].file, app.Folder() + QStringLiteral("/2007.chd"));
    // The mask begins with ".\", yet it is resolved without changing the process's current folder.
    EXPECT_EQ(QDir::currentPath(), before);
    // Without a database the opening is a check only.
    EXPECT_EQ(generator->OpenDataSet(0, nullptr), 1);
}

TEST_F(GeneratorDataSets, AFirstMatchWithoutItsKeyTableFailsUntilReloaded) {
    // Two files with the year's title; the first in name order lacks the key table CH.
    data.reset();
    ASSERT_TRUE(QFile::rename(DataFilePath(), app.Folder() + QStringLiteral("/2007.db")));
    platform::db::Database::Create(DataFilePath())
        ->Execute(QStringLiteral("CREATE TABLE GdDir(Yw CHAR(1))"));
    Db().Execute(
        QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) "
                       "Values(9130,0,'存货账套','.\\2007.*')"));
    auto generator = Generator();
    std::unique_ptr<platform::db::Database> opened;
    // The search does not go on to 2007.db, although that file is complete: the first match
    // decides.
    EXPECT_EQ(generator->OpenDataSet(0, &opened), 0);
    EXPECT_FALSE(opened);
    // The failure empties the path, which leaves this descriptor nothing to open on later calls.
    EXPECT_TRUE(generator->m_dataSets[0].file.isEmpty());

    // Mended, the file is still not looked for by this descriptor; a new one finds it.
    QFile::remove(DataFilePath());
    EXPECT_EQ(generator->OpenDataSet(0, &opened), 0);
    EXPECT_EQ(Generator()->OpenDataSet(0, &opened), 1);
    EXPECT_TRUE(opened);
}

// One descriptor serves all the cases, so CheckInUse has to read the stored choice anew on each
// call. Until a call succeeds, the current kind stays -1.
TEST_F(GeneratorDataSets, TheKindInUse) {
    auto generator = Generator();
    EXPECT_EQ(generator->GetKindInUse(), -1);
    std::unique_ptr<platform::db::Database> opened;
    const struct {
        // -1 stores nothing at all, 9 is one past the last kind, and 123 is far outside. The valid
        // 6 comes last, so that the data file is still open after the loop.
        int stored;
        int answer;
        const char* message;
    } cases[] = {{-1, 0, "未选择在使用凭证生成器"},
                 {9, 0, "未选择在使用凭证生成器"},
                 {123, 0, "未选择在使用凭证生成器"},
                 {6, 1, nullptr}};
    for (const auto& c : cases) {
        messages.Clear();
        if (c.stored >= 0) ChooseKind(c.stored);
        EXPECT_EQ(generator->CheckInUse(opened), c.answer) << c.stored;
        // Refusals are kept in the descriptor and shown by this call, so the caller decides when
        // the user sees them.
        SayGeneratorRefusals(*generator);  // as the voucher view says them
        EXPECT_EQ(messages.Texts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.stored;
        EXPECT_EQ(generator->GetCurrentKind(), c.answer ? c.stored : -1);
    }
    EXPECT_TRUE(opened);

    data.reset();
    QFile::remove(DataFilePath());
    messages.Clear();
    // Kind 6 is still stored, so the choice itself is valid and the refusal now concerns the
    // missing data file, with a message of its own.
    auto unopened = Generator();
    EXPECT_EQ(unopened->CheckInUse(opened), 0);
    SayGeneratorRefusals(*unopened);
    EXPECT_EQ(messages.Texts(), QStringList{"未选择在使用凭证生成器的相关数据文件路径"});
}

}  // namespace
