// The layout a business data file is checked against when it is opened: the README's table of
// the file names exactly the tables and columns the program uses, and a file is told, table by
// table, what it lacks of them.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "business/generator/DataFileLayout.h"
#include "platform/db/Database.h"
#include "tests/business/support/ReadmeBusinessFile.h"

namespace {

using readme_file::TableMap;

class DataFileLayout : public ::testing::Test {
protected:
    // A file with the tables; the rows of SysCsTab (CS, CSN, CSVAL) put in.
    std::unique_ptr<platform::db::Database> Make(
        const TableMap& tables, const std::vector<std::vector<const char*>>& parameters = {}) {
        auto file = platform::db::Database::Create(dir.path() + QStringLiteral("/2007.CHD"));
        readme_file::CreateTables(*file, tables);
        for (const auto& p : parameters)
            readme_file::Insert(*file, tables, QStringLiteral("SysCsTab"),
                                {{"CS", p[0]}, {"CSN", p[1]}, {"CSVAL", p[2]}});
        return file;
    }

    QTemporaryDir dir;
};

// "TABLE.COLUMN" of every column, in capitals, sorted.
QStringList Sorted(const QList<DataFileTable>& tables) {
    QStringList names;
    for (const DataFileTable& table : tables)
        for (const QString& column : table.columns) names << (table.name + u'.' + column).toUpper();
    names.sort();
    return names;
}

TEST_F(DataFileLayout, TheReadmesTableNamesExactlyWhatTheProgramUses) {
    const TableMap readme = readme_file::Tables();
    auto file = Make(readme);
    QList<DataFileTable> given;
    for (const auto& [table, columns] : readme) {
        given.append({table, {}});
        for (const auto& column : columns) given.back().columns << column.first;
    }
    EXPECT_EQ(Sorted(given), Sorted(DataFileTables(*file)));
    EXPECT_EQ(MissingOfDataFile(*file), QStringList());
}

TEST_F(DataFileLayout, AFileIsToldTableByTableWhatItLacks) {
    const QString notes = QStringLiteral("NT0、NT1、NT2、NT3、NT4、NT5、NT6、NT7、NT8、NT9");
    const auto only = [](const std::vector<const char*>& names) {
        readme_file::Columns columns;
        for (const char* name : names)
            columns.emplace_back(QString::fromLatin1(name), QStringLiteral("CHAR(50)"));
        return columns;
    };
    const auto addNote = [](TableMap& tables) {
        tables[QStringLiteral("GdDir")].emplace_back(QStringLiteral("Nt0"),
                                                     QStringLiteral("CHAR(50)"));
    };
    const struct {
        const char* name;
        std::function<void(TableMap&)> change;
        std::vector<std::vector<const char*>> parameters;
        QStringList missing;
    } cases[] = {
        {"the goods and customers of an earlier README",
         [&](TableMap& t) {
             t[QStringLiteral("CH")] = only({"KNO", "NA"});
             t[QStringLiteral("Frd")] = only({"YW", "KNO", "NA"});
         },
         {},
         {QStringLiteral("数据表CH缺少字段：CLAS、BEN、TAXRATE、ISGOODS、") + notes,
          QStringLiteral("数据表Frd缺少字段：CLAS、ISGOODS、FNO、") + notes}},
        {"missing tables come first, then the columns",
         [](TableMap& t) {
             t.erase(QStringLiteral("GdPrice"));
             t.erase(QStringLiteral("MoneySheet"));
             t[QStringLiteral("P3")].pop_back();  // RN
         },
         {},
         {QStringLiteral("缺少数据表：MoneySheet、GdPrice"),
          QStringLiteral("数据表P3缺少字段：RN")}},
        {"the note columns the parameters give the listed documents",
         addNote,
         {{"5", "40", "2"}, {"5", "41", "-1"}},
         {QStringLiteral("数据表GdDir缺少字段：Nt1")}},
        {"the sales documents' notes count too",
         [](TableMap&) {},
         {{"5", "41", "1"}},
         {QStringLiteral("数据表GdDir缺少字段：Nt0")}},
        {"notes of documents no list shows are not asked for",
         [](TableMap&) {},
         {{"5", "42", "3"}, {"5", "44", "1"}},
         {}},
        {"names in other letters",
         [](TableMap& t) {
             for (auto& column : t[QStringLiteral("CH")]) column.first = column.first.toLower();
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableMap tables = readme_file::Tables();
        c.change(tables);
        auto file = Make(tables, c.parameters);
        EXPECT_EQ(MissingOfDataFile(*file), c.missing);
        file.reset();
        ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/2007.CHD")));
    }
}

}  // namespace
