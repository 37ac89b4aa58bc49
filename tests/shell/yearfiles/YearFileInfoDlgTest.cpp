// Dialog 816: the header of the open year data file and the log switch.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/data/ParamRow.h"
#include "shell/yearfiles/YearFileInfoDlg.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"

namespace {

// Drives the dialog through its numeric control ids, as a user would, and checks what each button
// leaves behind. SetUp builds a fresh dialog over the fixture's session and database. The tests
// show it, change fields or the log radio buttons, then press 1 to accept or 2 to cancel. Results
// are read back from SYSTAB, the session, the log rows and the parameter database, because
// accepting has to keep them in step.
class YearFileInfoDlgTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        // Comes after the base SetUp, because the session and database passed in belong to the
        // fixture's application.
        dialog = std::make_unique<CYearFileInfoDlg>(app.GetSession(), Db());
    }

    QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(Control(dialog.get(), id)); }
    void Choose(QWidget* window, int id) {
        // click() emits clicked as a real press does, which setChecked() would not, so handlers
        // tied to either signal run.
        qobject_cast<QAbstractButton*>(Control(window, id))->click();
    }
    bool OkEnabled() { return Control(dialog.get(), 1)->isEnabled(); }
    // An empty result means the log is on; only the off state is stored, as "0".
    QString LogSwitchRow() {
        return CParamRow(app.GetParamDatabase()).GetValueByName(0, 0, QStringLiteral("日志开关"));
    }

    std::unique_ptr<CYearFileInfoDlg> dialog;
};

TEST_F(YearFileInfoDlgTest, ShowsTheHeaderAndEnablesOkOnlyForAChangeWithUnitAndSupervisor) {
    ShowActive(dialog.get());
    EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog.get(), 1148))->text(), QStringLiteral("2007"));
    EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog.get(), 1147))->text(), YearPath(2007));
    EXPECT_EQ(Edit(1105)->text(), QStringLiteral("××单位"));
    EXPECT_EQ(Edit(1150)->text(), QStringLiteral("×××"));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(dialog.get(), 1067))->isChecked());
    EXPECT_FALSE(OkEnabled());

    Choose(dialog.get(), 1068);
    EXPECT_TRUE(OkEnabled());
    // Going back to the initial choice disables OK again: what counts is a difference from the
    // loaded values, not that something was touched.
    Choose(dialog.get(), 1067);
    EXPECT_FALSE(OkEnabled());

    Edit(1151)->setText(QStringLiteral("A1"));
    EXPECT_TRUE(OkEnabled());
    // The changed 1151 still stands, so the empty unit alone must disable OK.
    Edit(1105)->clear();
    EXPECT_FALSE(OkEnabled());
    // The unit is filled again so that the empty supervisor is the only reason left for refusing.
    Edit(1105)->setText(QStringLiteral("新单位"));
    Edit(1150)->clear();
    EXPECT_FALSE(OkEnabled());
}

TEST_F(YearFileInfoDlgTest, OkWritesTheHeaderIntoFileAndLoginAndLogsIt) {
    ShowActive(dialog.get());
    Edit(1105)->clear();
    TypeInto(dialog.get(), 1105, QStringLiteral("宏达公司"));
    Edit(1150)->setText(QStringLiteral("张三"));
    Edit(1151)->setText(QStringLiteral("91110"));
    Edit(1152)->setText(QStringLiteral("李四"));
    ClickButton(dialog.get(), 1);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA)+'|'+RTrim(KJ)+'|'+RTrim(AN)+'|'+RTrim(T1) "
                                  "From SYSTAB")),
              QStringLiteral("宏达公司|张三|91110|李四"));
    CDataFileSession& session = app.GetSession();
    EXPECT_EQ(session.GetUnitName(), QStringLiteral("宏达公司"));
    EXPECT_EQ(session.GetSupervisor(), QStringLiteral("张三"));
    EXPECT_EQ(session.GetIdentityCode(), QStringLiteral("91110"));
    EXPECT_EQ(session.GetLegalRepresentative(), QStringLiteral("李四"));
    // The whole list is compared, so an extra row for the identity code or the legal
    // representative would fail.
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{2, "修改主体及主管名为：宏达公司 和 张三"}}));
    EXPECT_TRUE(LogSwitchRow().isEmpty());
}

TEST_F(YearFileInfoDlgTest, SwitchingTheLogOffAndOnAgain) {
    ShowActive(dialog.get());
    Choose(dialog.get(), 1068);
    ClickButton(dialog.get(), 1);
    EXPECT_FALSE(app.GetLogSwitch());
    EXPECT_EQ(LogSwitchRow(), QStringLiteral("0"));
    EXPECT_EQ(app.GetLogDatabase(), nullptr);
    // The application has let go of its log database by now, so the test opens the file itself.
    const std::unique_ptr<platform::db::Database> log =
        platform::db::Database::Open(app.Folder() + QStringLiteral("/2007_kvd.slg"));
    // The header change is logged, the end of work is not: only the task's end time is set.
    EXPECT_EQ(QuerySingleLong(*log, QStringLiteral("Select Count(*) From QvLog Where nTaskID=1")),
              0);
    EXPECT_EQ(QuerySingleLong(*log, QStringLiteral("Select Count(*) From QvLog Where nTaskID=2")),
              1);

    platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(9, 0)));
    // A second dialog shows that the off state is picked up when a dialog is opened anew.
    CYearFileInfoDlg again(app.GetSession(), Db());
    ShowActive(&again);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(&again, 1068))->isChecked());
    Choose(&again, 1067);
    ClickButton(&again, 1);
    EXPECT_TRUE(app.GetLogSwitch());
    EXPECT_TRUE(LogSwitchRow().isEmpty());
    ASSERT_NE(app.GetLogDatabase(), nullptr);
    EXPECT_EQ(QuerySingleLong(*app.GetLogDatabase(), QStringLiteral("Select Count(*) From QvTask")),
              2);
}

TEST_F(YearFileInfoDlgTest, CancelWritesNothing) {
    ShowActive(dialog.get());
    // A real change is pending, so the unchanged values below are due to Cancel and not to a lack
    // of edits.
    Edit(1105)->setText(QStringLiteral("别的单位"));
    ClickButton(dialog.get(), 2);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From SYSTAB")), QStringLiteral("××单位"));
    EXPECT_EQ(app.GetSession().GetUnitName(), QStringLiteral("××单位"));
    EXPECT_TRUE(LogRows().empty());
}

}  // namespace
