// The operations that ask every module in turn, and the module tab label kept in the settings.

#include <gtest/gtest.h>

#include "shell/app/ProgramSettings.h"
#include "tests/shell/support/ShellTestApp.h"

namespace {

class BroadcastsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app.Start()); }

    ShellTestApp app{TestModules({1, 2, 3})};
};

TEST_F(BroadcastsTest, PeriodChangeStopsAtTheFirstRefusal) {
    EXPECT_TRUE(
        app.CanChangePeriodDates(3, QStringLiteral("20070315"), QStringLiteral("20070301")));
    app.Module(2)->allowPeriodChange = false;
    // The permitted change above reached the modules, so the counter is cleared first; 0 at the
    // end then proves that module 3 was not asked after module 2 refused.
    app.Module(3)->periodChecks = 0;
    EXPECT_FALSE(
        app.CanChangePeriodDates(3, QStringLiteral("20070315"), QStringLiteral("20070301")));
    EXPECT_EQ(app.Module(3)->periodChecks, 0);
}

TEST_F(BroadcastsTest, LogOperationListKeepsTheFirstNameOfANumber) {
    // Number 5 already belongs to the application's own list and 20 is offered again by module 2,
    // so both kinds of clash are covered.
    app.Module(1)->appLogOperations = {{20, QStringLiteral("外币账户设置")},
                                       {5, QStringLiteral("不可替换")}};
    app.Module(2)->appLogOperations = {{20, QStringLiteral("重复")},
                                       {21, QStringLiteral("变量表")}};
    CIntArray codes;
    CTextArray names;
    app.GetLogOperationNames(codes, names);
    // 23 is the application's own 21 entries plus 20 from module 1 and 21 from module 2. Module
    // 1's 5 and module 2's 20 are dropped, which is why 20 stands at index 21 and 21 directly
    // after it.
    ASSERT_EQ(codes.GetSize(), 23);
    ASSERT_EQ(names.GetSize(), 23);
    EXPECT_EQ(codes[7], 19);
    EXPECT_EQ(names.GetAt(7), QStringLiteral("设置相关账套"));
    EXPECT_EQ(names.GetAt(4), QStringLiteral("建新年度数据文件"));
    EXPECT_EQ(codes[21], 20);
    EXPECT_EQ(names.GetAt(21), QStringLiteral("外币账户设置"));
    EXPECT_EQ(codes[22], 21);
}

TEST_F(BroadcastsTest, SpecialPrintFormsStartEmpty) {
    CLongArray numbers;
    CTextArray names;
    // Old entries are put in so that the zero sizes below show the lists being emptied, not merely
    // left alone.
    numbers.Add(9);
    names.Add(QStringLiteral("old"));
    const std::unique_ptr<platform::db::Database> database =
        platform::db::Database::Create(app.Folder() + QStringLiteral("/2007.kvd"));
    app.GetSpecialPrintForms(0, -1, numbers, names, *database);
    EXPECT_EQ(numbers.GetSize(), 0);
    EXPECT_EQ(names.GetSize(), 0);
}

TEST(ModuleTabLabel, StoredLabelReplacesTheDefault) {
    platform::io::SettingsKey key(
        ProgramSettingsKeyPath(QStringLiteral("Kavo"), QStringLiteral("A4.2标准")));
    // Stored before the application starts, so the label is there to be found when the modules are
    // set up.
    ASSERT_TRUE(key.WriteString(QStringLiteral("tablabel_1"), QStringLiteral("总账")));

    ShellTestApp app(TestModules({1, 2}));
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Module(1)->GetTabLabel(), QStringLiteral("总账"));
    EXPECT_EQ(app.Module(2)->GetTabLabel(), QStringLiteral("模块2"));

    app.Module(2)->SetTabLabel(QStringLiteral("明细账"));
    app.Module(2)->SaveTabLabel();
    // Module 2 had no stored label and showed its default, so this text can only come from
    // SaveTabLabel.
    EXPECT_EQ(key.ReadString(QStringLiteral("tablabel_2")), QStringLiteral("明细账"));
}

}  // namespace
