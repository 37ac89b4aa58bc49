// Default print styles: the application lets every module adjust a template's defaults, and the
// ledgers store them for their templates in a new year data file.

#include <gtest/gtest.h>

#include "core/data/SingleQueries.h"
#include "shell/app/PrintStyleTables.h"
#include "tests/shell/support/ShellTestApp.h"

namespace {

// Module 1 makes template 100 landscape with three columns; module 2, asked later, changes the
// line spacing of every template and so has the last word.
class StyleDataType : public TestDataType {
public:
    using TestDataType::TestDataType;
    void GetDefaultPrintStyle(int templateNo, const QString& printKey,
                              CPrintStyle& style) override {
        asked.push_back(templateNo);
        keys.push_back(printKey);
        if (GetModuleNo() == 1 && templateNo == 100) {
            style.PageCopies = 0;
            std::swap(style.PageWidth, style.PageLength);
            style.SetColumnWidths({300, 200, 100});
        }
        if (GetModuleNo() == 2) style.PageRow = 30 + templateNo % 10;
    }
    std::vector<int> asked;
    QStringList keys;
};

std::vector<DataTypeFactory> StyleModules() {
    return {[] { return std::make_unique<StyleDataType>(1); },
            [] { return std::make_unique<StyleDataType>(2); }};
}

class DefaultPrintStylesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Start());
        const QString path = app.Folder() + QStringLiteral("/2007.KVD");
        MakeYearFile(app, path, 2007);
        database = platform::db::Database::Open(path);
    }
    StyleDataType* Module(int moduleNo) {
        return dynamic_cast<StyleDataType*>(app.FindDataType(moduleNo));
    }

    ShellTestApp app{StyleModules()};
    std::unique_ptr<platform::db::Database> database;
};

TEST_F(DefaultPrintStylesTest, ResetAsksEveryModuleInOrder) {
    CPrintStyle style;
    style.PageLeft = 1;
    style.LoadDefaults(100, QStringLiteral("4"));
    EXPECT_EQ(style.PageLeft, 200);
    EXPECT_EQ(style.PageCopies, 0);
    EXPECT_EQ(style.PageWidth, 2970);
    EXPECT_EQ(style.PageRow, 30);
    EXPECT_EQ(Module(1)->keys, QStringList{QStringLiteral("4")});
    EXPECT_EQ(Module(2)->asked, std::vector<int>{100});
}

TEST_F(DefaultPrintStylesTest, DefaultStylesAreStoredUnderFormTextZero) {
    CreateDefaultPrintStyles(*database, {100, 101});
    EXPECT_EQ(QuerySingleLong(*database, "Select Count(*) From QVPAGESET"), 2);
    EXPECT_EQ(QuerySingleLong(*database, "Select Count(*) From QVFONT Where Trim(sFieldMode)='0'"),
              8);

    CPrintStyle landscape;
    landscape.Load(*database, 100, QStringLiteral("0"));
    EXPECT_EQ(landscape.PageCopies, 0);
    EXPECT_EQ(landscape.PageWidth, 2970);
    EXPECT_EQ(landscape.ColumnWidths.GetSize(), 3);

    // The widths of template 100 are not carried into template 101.
    CPrintStyle portrait;
    portrait.Load(*database, 101, QStringLiteral("0"));
    EXPECT_EQ(portrait.PageCopies, 1);
    EXPECT_EQ(portrait.PageRow, 31);
    EXPECT_EQ(portrait.ColumnWidths.GetSize(), 0);
}

}  // namespace
