// The program in a folder whose file system has neither the no-replace rename nor hard links nor
// unnamed files, as the shared folders of virtual machines and the desktop mounts of Windows
// shares are: every file it makes there takes its name whole, and none of it fails for lack of
// those.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/FailingDisk.h"

using platform::db::test::FailingDisk;

// The first start makes the parameter database and, from the login dialog, the account set's
// first year file and its log; 系统 → 建立新年度数据文件 makes the next year's file, and the login
// to it its log; a log found damaged at a login is set aside and a new one made.
TEST(TheRoadOnAShare, MakesEveryFileOfTheBooksAndSetsADamagedLogAside) {
    FailingDisk share;
    share.Lack(FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks |
               FailingDisk::kUnnamedFiles);
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    EXPECT_TRUE(QFileInfo(scenario.App().ParamPath()).isFile());
    const QDir set(Scenario::SetFolder());
    EXPECT_TRUE(QFileInfo(Scenario::YearPath(2007)).isFile());
    EXPECT_TRUE(QFileInfo(set.filePath(QStringLiteral("2007_kvd.slg"))).isFile());

    scenario::MakeYearFileByMenu(scenario, Scenario::SetFolder(), 2008);
    scenario::LogIntoYearByMenu(scenario, 2008, Scenario::SetFolder());
    EXPECT_TRUE(QFileInfo(set.filePath(QStringLiteral("2008_kvd.slg"))).isFile());

    {
        QFile damaged(set.filePath(QStringLiteral("2007_kvd.slg")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("damaged log");
    }
    scenario.Messages().Clear();
    scenario::LogIntoYearByMenu(scenario, 2007, Scenario::SetFolder());
    const QStringList aside =
        set.entryList({QStringLiteral("2007_kvd.slg.*.bad")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(FileBytes(set.filePath(aside[0])), QByteArray("damaged log"));
    ASSERT_EQ(scenario.Messages().Texts().size(), 1);
    EXPECT_TRUE(scenario.Messages().Texts()[0].startsWith(QStringLiteral("日志文件")))
        << scenario.Messages().Texts()[0].toStdString();
    ASSERT_NE(scenario.App().GetLogDatabase(), nullptr);
    EXPECT_TRUE(scenario.App().GetLogDatabase()->IsIntact());

    // Nothing a build leaves stays beside the files.
    for (const QString& name : set.entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".new")) ||
                     name.endsWith(QStringLiteral(".part")))
            << name.toStdString();
}
