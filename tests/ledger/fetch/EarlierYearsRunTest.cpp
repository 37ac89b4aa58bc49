// A report calculation (F5) whose cells fetch from year files other than the open one, two earlier
// years, reads each of them in one state from its first fetch to its end, as it reads the open
// file: whatever other file it reads in between. Another program posting into the first file
// between two fetches waits for the run; a post made while the run waits for the user brings the
// run back to its start when it goes on, and nothing holds the file while the user reads that.
// (The files are in the system's own journal mode: opening a file in WAL mode that no other
// program holds, the system takes it back to its own.)

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

#include "core/formula/RunStartsAgain.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/fetch/FetchFunctions.h"
#include "tests/ledger/support/ReportRunFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/OtherProgram.h"

namespace {

using platform::app::IDOK;

// Another program posts a voucher line of 1000 on 1001 in July of 2005.
constexpr char kPostInto2005[] =
    "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
    "Values('20050715','0099',1,'','1001',1,1000,0,'4','07','101','0','1')";

// When the other program posts.
struct PostMoment {
    const char* name;
    bool paused;  // while the run waits at C1's formula error; else between B1's and D1's fetches
};
const PostMoment kMoments[] = {
    {"between two fetches", false},
    {"paused at C1", true},
};

class EarlierYearsRun : public ReportRunFixture {
protected:
    void SetUp() override {
        ReportRunFixture::SetUp();
        // C1's formula "elsewhere()" is the moment the other program posts into 2005, between
        // B1's fetch from 2006 and D1's from 2005.
        RegisterFetchFunctions(
            this, {u"elsewhere"},
            [this](CFetchContext&, const QString&, const QString&, QString& result, int& type) {
                postedBetween = other->Execute(kPostInto2005);
                result = QStringLiteral("0");
                type = CCaculate::kNumber;
                return 1;
            });
    }
    void TearDown() override {
        UnregisterFetchFunctions(this);
        ReportRunFixture::TearDown();
        other.reset();
    }

    // 2005 and 2006 in a folder of the case's own, 1001 opening with 500 and 600; the other
    // program on 2005.
    void MakeEarlierYears(int index) {
        const QString folder = app.Folder() + QStringLiteral("/case%1").arg(index);
        QDir().mkpath(folder);
        for (const int year : {2005, 2006}) {
            const QString path = folder + QStringLiteral("/%1.kvd").arg(year);
            MakeYearFile(app, path, year);
            const auto file = platform::db::Database::Open(path);
            file->Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('1001','科目',1)"));
            file->Execute(
                QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                               "Values('%1','',0,'','1001',1,%2,0,'4','01','101','0','0')")
                    .arg(QString::number(year) + QStringLiteral("0101"),
                         year == 2005 ? QStringLiteral("500") : QStringLiteral("600")));
            (year == 2005 ? first : second) = path;
        }
        other = std::make_unique<OtherProgram>(first);
    }
    static QString Balance(const QString& file) {
        return QStringLiteral("yjm(1001,12,\"%1\")").arg(file);
    }

    QString first;   // 2005
    QString second;  // 2006
    std::unique_ptr<OtherProgram> other;
    int postedBetween = -1;
};

TEST_F(EarlierYearsRun, EveryFileTheRunFetchesFromIsReadInOneState) {
    int index = 0;
    for (const PostMoment& c : kMoments) {
        SCOPED_TRACE(c.name);
        MakeEarlierYears(++index);
        postedBetween = -1;
        // A1 and D1 the same formula on 2005, B1 on 2006.
        CVoduView* view = OpenSubTable(
            {Balance(first), Balance(second),
             c.paused ? QStringLiteral("1/0") : QStringLiteral("elsewhere()"), Balance(first)},
            {});
        ASSERT_NE(view, nullptr);
        // Whoever reads the message that the run starts again holds up no other program.
        if (c.paused)
            messages.Answer(IDOK, [this] { EXPECT_EQ(other->Execute(kPostInto2005), SQLITE_OK); });
        WithModalDialog(
            [&] { QTest::keyClick(view, Qt::Key_F5); },
            [&](QWidget* dialog) {
                auto* cell = qobject_cast<QLabel*>(Control(dialog, CReportCalcDlg::kCell));
                if (c.paused) {
                    ClickRadio(dialog, CReportCalcDlg::kPauseOnError);
                    ClickButton(dialog, CReportCalcDlg::kGo);
                    EXPECT_EQ(cell->text(), QStringLiteral("C1"));
                    ClickRadio(dialog, CReportCalcDlg::kPauseOnError);
                    // The run waits: the other program posts at once.
                    EXPECT_EQ(other->Execute(kPostInto2005), SQLITE_OK);
                    ClickButton(dialog, CReportCalcDlg::kGo);
                    EXPECT_EQ(messages.Texts(), QStringList{RunStartsAgainText()});
                    EXPECT_EQ(cell->text(), QStringLiteral("A1"));
                    EXPECT_EQ(ButtonText(dialog, CReportCalcDlg::kGo), QStringLiteral("&B.开始"));
                }
                ClickButton(dialog, CReportCalcDlg::kGo);
                EXPECT_EQ(ButtonText(dialog, CReportCalcDlg::kGo), QStringLiteral("&S.确认"));
                ClickButton(dialog, CReportCalcDlg::kGo);
            });
        messages.Clear();
        if (c.paused) {
            // Started again after both posts, the run read them all.
            EXPECT_EQ(Values(), (QStringList{"2500", "600", QString(), "2500"}));
        } else {
            // The post waited for the run's end and so failed (the other program does not
            // wait): A1 and D1 agree.
            EXPECT_EQ(postedBetween, SQLITE_BUSY);
            EXPECT_EQ(Values(), (QStringList{"500", "600", QString(), "500"}));
        }
    }
}

}  // namespace
