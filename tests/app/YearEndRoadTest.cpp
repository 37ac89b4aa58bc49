// The README's roads through the administrator's part of the 系统 menu, walked by menus and keys:
// which of its items only operator 101 may use, the year-end (refused in the first year, then
// the new year file made, logged into and filled from the old year) and the standard interface
// (the books exported to a folder and imported into a new account set).

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/app/MessageCodes.h"
#include "platform/io/Paths.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"

using namespace scenario;
namespace year_end_road {

using platform::app::IDYES;

const QString kSystem = QStringLiteral("系统(&X)");
const QString kAdministrator = QStringLiteral("101");

// The items of 系统 that the administrator alone may use are grey for operator 102, who holds
// every right of the books; backup and the SQL window are his too, through their rights.
TEST(TheAdministratorsRoad, LeavesTheSystemMenuToOperator101) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const struct {
        const char* item;
        bool for102;
    } kItems[] = {
        {"操作员及操作权限 ...", false}, {"建立新年度数据文件 ...", false},
        {"年度文件信息 ...", false},     {"年末转账...", false},
        {"设置业务月 ...", false},       {"整理当前年度数据文件", false},
        {"整理当前年度日志文件", false}, {"查看日志 ...", false},
        {"数据恢复 ...", false},         {"导入标准接口数据 ...", false},
        {"导出标准接口数据 ...", false}, {"数据备份 ...", true},
        {"SQL语言数据维护 ...", true},
    };
    ASSERT_TRUE(LogInByMenu(scenario, Of(kAccountant.number)));
    for (const auto& row : kItems)
        EXPECT_EQ(IsMenuItemEnabled(scenario.Frame(), {kSystem, QString::fromUtf8(row.item)}),
                  row.for102)
            << row.item;
    ASSERT_TRUE(LogInByMenu(scenario, kAdministrator));
    for (const auto& row : kItems)
        EXPECT_TRUE(IsMenuItemEnabled(scenario.Frame(), {kSystem, QString::fromUtf8(row.item)}))
            << row.item;
}

TEST(TheYearEndRoad, MakesTheNewYearAndCarriesTheOldOneIntoIt) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    Scenario::SetToday(QDate(2007, 12, 31));
    ASSERT_TRUE(LogInByMenu(scenario, kAdministrator));
    const QStringList carryForward{kSystem, QStringLiteral("年末转账...")};

    // In the old year there is nothing to carry from.
    scenario.Messages().Clear();
    ASSERT_TRUE(ChooseMenuItem(scenario.Frame(), carryForward));
    EXPECT_EQ(scenario.Messages().Texts(),
              QStringList{QStringLiteral("无最近十年内的年度数据文件，无法结转!")});

    // The new year file, logged into, and 年末转账 there: every item, Alt+S, Alt+X.
    MakeYearFileByMenu(scenario, Scenario::SetFolder(), 2008);
    LogIntoYearByMenu(scenario, 2008, Scenario::SetFolder());
    CarryEveryItemForwardByMenu(scenario, QStringLiteral("2007"));
    EXPECT_EQ(
        Scenario::FileRows(Scenario::YearPath(2008), QStringLiteral("SELECT COUNT(*) FROM SUBT")),
        Scenario::FileRows(Scenario::YearPath(2007), QStringLiteral("SELECT COUNT(*) FROM SUBT")));
    EXPECT_GT(scenario.Count(QStringLiteral("Select Count(*) From P0 Where Trim(MRY)='上年结转'")),
              0);
}

TEST(TheStandardInterfaceRoad, TakesTheBooksIntoANewAccountSet) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    SetUpTheBooks(scenario);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(LogInByMenu(scenario, kAdministrator));
    const QString exchange = platform::io::DataRoot() + QStringLiteral("/标准接口");
    const QString takeOver = platform::io::DataRoot() + QStringLiteral("/接管单位");
    ASSERT_TRUE(QDir().mkpath(exchange));
    ASSERT_TRUE(QDir().mkpath(takeOver));

    // 系统 → 导出标准接口数据: the folder, OK.
    WithModalDialog(
        [&] {
            ChooseMenuItem(scenario.Frame(), {kSystem, QStringLiteral("导出标准接口数据 ...")});
        },
        [&](QWidget* browser) { Scenario::AnswerFolderBrowser(browser, exchange); });
    for (const char* file : {"Format.int", "会计科目.txt", "货币.txt", "凭证.txt", "余额.txt"})
        EXPECT_TRUE(QFileInfo::exists(QDir(exchange).filePath(QString::fromUtf8(file)))) << file;

    // A new account set's year file, logged into; 系统 → 导入标准接口数据: the folder, 是, and
    // the login into the filled file.
    MakeYearFileByMenu(scenario, takeOver, 2007);
    LogIntoYearByMenu(scenario, 2007, takeOver);
    scenario.Messages().Clear();
    scenario.Messages().Answer(IDYES);
    const int used = WithModalDialogs(
        [&] {
            ChooseMenuItem(scenario.Frame(), {kSystem, QStringLiteral("导入标准接口数据 ...")});
        },
        {[&](QWidget* browser) { Scenario::AnswerFolderBrowser(browser, exchange); },
         [&](QWidget* login) { Scenario::AnswerLogin(login, 2007, takeOver); }});
    EXPECT_EQ(used, 2);
    const QString taken = takeOver + QStringLiteral("/2007.kvd");
    const QString sql = QStringLiteral("SELECT RTRIM(KNO),RTRIM(NA) FROM SUBT ORDER BY KNO");
    EXPECT_EQ(Scenario::FileRows(taken, sql), Scenario::FileRows(Scenario::YearPath(2007), sql));
    const QString openings = QStringLiteral(
        "SELECT RTRIM(KNO),ROUND(SUM(F*MY),2) FROM P0 WHERE MK='4' GROUP BY "
        "RTRIM(KNO) ORDER BY 1");
    EXPECT_EQ(Scenario::FileRows(taken, openings),
              Scenario::FileRows(Scenario::YearPath(2007), openings));
}

}  // namespace year_end_road
