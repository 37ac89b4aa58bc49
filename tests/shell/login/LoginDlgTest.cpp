// Login dialog 815: the years and year files below the root folder, the operators of the
// selected file, the password and the format level of the file.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTreeView>
#include <map>

#include "platform/app/Message.h"
#include "shell/login/LoginDlg.h"
#include "shell/login/YearFileList.h"
#include "tests/shell/login/LoginFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"

using namespace platform::app;

namespace {

// Drives the login dialog through its own controls and checks what it lists, selects, asks and
// hands on. A test first makes year files with the fixture's MakeFile, changes their tables where
// needed, and then calls Open, which shows a dialog over the fixture's root folder. The helpers
// read the combo boxes and the file list back as text, and results are taken from the dialog and
// its session after it has closed. The fixture's clock stands at 15 March 2007 unless a test moves
// it. The scripted messages outlive each dialog, so their texts add up over several Open calls
// until Clear.
class LoginDlgTest : public LoginFixture {
protected:
    // The loop tests the cast pointer before each step, so a control that is no combo box gives an
    // empty list.
    QStringList Items(int id) const {
        auto* box = qobject_cast<QComboBox*>(Control(dialog.get(), id));
        QStringList items;
        for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    // Precondition: the id names a combo box of an open dialog, since the cast is used unchecked.
    QString Current(int id) const {
        return qobject_cast<QComboBox*>(Control(dialog.get(), id))->currentText();
    }
    CYearFileList* Files() const {
        return qobject_cast<CYearFileList*>(Control(dialog.get(), CLoginDlg::kFileList));
    }
    // Column 0 is the unit name, column 1 the KJ text written by MakeFile and column 2 the full
    // path; texts come in row order.
    QStringList FileColumn(int column) const {
        QStringList texts;
        for (int row = 0; row < Files()->GetItemCount(); ++row)
            texts << Files()->GetItemText(row, column);
        return texts;
    }
    // Without arguments this stands for a login with nothing remembered. The new dialog is built
    // before the assignment destroys the previous one, so pointers to the old controls are invalid
    // afterwards.
    void Open(const QString& operatorNo = QString(), const QString& path = QString()) {
        dialog = std::make_unique<CLoginDlg>(operatorNo, path, Root());
        ShowActive(dialog.get());
    }
    // Types the password and presses "&O.打开".
    void Confirm(const QString& password) {
        TypeInto(dialog.get(), CLoginDlg::kPasswordEdit, password);
        ClickButton(dialog.get(), IDOK);
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside a password would stay
    // as text.
    void SetPassword(const QString& path, const QString& operatorNo, const QString& password) {
        Execute(
            path,
            QStringLiteral("Update OPR Set PSD='%1' Where OPNO='%2'").arg(password, operatorNo));
    }

    // Null until Open. It keeps the dialog alive after it closes, which lets tests read result()
    // and GetSession() from it.
    std::unique_ptr<CLoginDlg> dialog;
};

}  // namespace

TEST_F(LoginDlgTest, FirstStartOffersTheCurrentYearAndItsFirstFile) {
    MakeFile(QStringLiteral("1甲公司/2006.kvd"), 2006, QStringLiteral("1甲公司"));
    // The second company's file is made before the first's, so the row order expected below cannot
    // come from the order of creation.
    const QString second =
        MakeFile(QStringLiteral("2乙公司/2007.kvd"), 2007, QStringLiteral("2乙公司"));
    const QString first =
        MakeFile(QStringLiteral("1甲公司/2007.kvd"), 2007, QStringLiteral("1甲公司"));
    Open();
    // Two files belong to 2007, yet the year appears once.
    EXPECT_EQ(Items(CLoginDlg::kYearBox), (QStringList{"2006", "2007"}));
    EXPECT_EQ(Current(CLoginDlg::kYearBox), QStringLiteral("2007"));
    EXPECT_EQ(FileColumn(2), (QStringList{first, second}));
    EXPECT_EQ(FileColumn(0), (QStringList{"1甲公司", "2乙公司"}));
    EXPECT_EQ(FileColumn(1), (QStringList{"主管2007", "主管2007"}));
    EXPECT_TRUE(Files()->IsItemSelected(0));
    // The operators of the selected file, the administrator first and chosen.
    EXPECT_EQ(Items(CLoginDlg::kOperatorBox), (QStringList{"101 管理员", "102 ×××"}));
    EXPECT_EQ(Current(CLoginDlg::kOperatorBox), QStringLiteral("101 管理员"));
    EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), CLoginDlg::kPasswordEdit));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog.get(), CLoginDlg::kRootFolderEdit))->text(),
              Root());
}

TEST_F(LoginDlgTest, OnlyPlainYearTitlesCountAndTheYearIsKeptInTheirRange) {
    const QString y2005 =
        MakeFile(QStringLiteral("1甲公司/2005.kvd"), 2005, QStringLiteral("1甲公司"));
    const QString y2007 =
        MakeFile(QStringLiteral("1甲公司/2007.kvd"), 2007, QStringLiteral("1甲公司"));
    // Copies under other names neither count for the years nor are listed; a file whose header
    // names another year is not listed.
    QFile::copy(y2005, Root() + QStringLiteral("1甲公司/07.kvd"));
    QFile::copy(y2007, Root() + QStringLiteral("1甲公司/2007备份.kvd"));
    QDir().mkpath(Root() + QStringLiteral("乙"));
    QFile::copy(y2007, Root() + QStringLiteral("乙/2007.kvd"));
    // This copy keeps the title 2007 but gets the header year 2006, so title and header disagree.
    Execute(Root() + QStringLiteral("乙/2007.kvd"), QStringLiteral("Update SYSTAB Set PY=2006"));

    // The titles run from 2005 to 2007: 2009 is pulled down to 2007, 2003 up to 2005, and 2006
    // stays although no file has that title. The 2006 case must come last, because the checks
    // after the loop use the dialog it leaves open.
    const struct {
        int today;
        const char* shown;
    } cases[] = {{2009, "2007"}, {2003, "2005"}, {2006, "2006"}};
    for (const auto& c : cases) {
        // The clock has to be set before Open, since the year is already chosen when the dialog is
        // shown. TearDown resets it.
        platform::io::SetNowForTests(QDateTime(QDate(c.today, 1, 2), QTime(9, 0)));
        Open();
        EXPECT_EQ(Items(CLoginDlg::kYearBox), (QStringList{"2005", "2006", "2007"}));
        EXPECT_EQ(Current(CLoginDlg::kYearBox), QString::fromUtf8(c.shown));
    }
    // A year without files lists nothing and offers no operator.
    EXPECT_EQ(Files()->GetItemCount(), 0);
    EXPECT_TRUE(Items(CLoginDlg::kOperatorBox).isEmpty());
    auto* years = qobject_cast<QComboBox*>(Control(dialog.get(), CLoginDlg::kYearBox));
    // Choosing a year by hand refills the file list; of all the files around 2007 only the one
    // whose title and header agree appears.
    ASSERT_TRUE(ChooseInDropDown(years, QStringLiteral("2007")));
    EXPECT_EQ(FileColumn(2), QStringList{y2007});
}

TEST_F(LoginDlgTest, TheRememberedFileAndOperatorArePreselected) {
    MakeFile(QStringLiteral("1甲公司/2006.kvd"), 2006, QStringLiteral("1甲公司"));
    MakeFile(QStringLiteral("1甲公司/2007.kvd"), 2007, QStringLiteral("1甲公司"));
    // The remembered file is of 2006 while the clock says 2007, so the year shown must come from
    // the file. It is also second in its year, which tells it apart from the default first row.
    const QString remembered =
        MakeFile(QStringLiteral("2乙公司/2006.kvd"), 2006, QStringLiteral("2乙公司"));
    Open(QStringLiteral("102"), remembered);
    EXPECT_EQ(Current(CLoginDlg::kYearBox), QStringLiteral("2006"));
    ASSERT_EQ(Files()->GetItemCount(), 2);
    EXPECT_TRUE(Files()->IsItemSelected(1));
    EXPECT_EQ(Current(CLoginDlg::kOperatorBox), QStringLiteral("102 ×××"));
}

TEST_F(LoginDlgTest, APasswordMustMatchUnlessTheSameOperatorLogsInAgain) {
    const QString path =
        MakeFile(QStringLiteral("1甲公司/2007.kvd"), 2007, QStringLiteral("1甲公司"));
    SetPassword(path, QStringLiteral("101"), QStringLiteral("abc1"));
    Open(QStringLiteral("101"), path);
    // "abc" is only the beginning of the stored "abc1"; the whole password has to match.
    Confirm(QStringLiteral("abc"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("操作员口令不正确！")});
    EXPECT_EQ(messages.Shown().back().icon, MB_ICONEXCLAMATION);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), CLoginDlg::kPasswordEdit));

    // The operator logged in now needs no password, but a wrong one is refused even then.
    Open(QStringLiteral("101"), path);
    // The previous operator is given as number, name and password, the same operator that Open
    // preselects.
    dialog->SetPreviousOperator(
        {QStringLiteral("101"), QStringLiteral("管理员"), QStringLiteral("abc1")});
    Confirm(QStringLiteral("x"));
    // The count includes the refusal from the first dialog, as the messages have not been cleared
    // since.
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(dialog->isVisible());
    // The field must be emptied first: the wrong "x" is refused, while an empty field is accepted
    // for the previous operator although the file still holds "abc1".
    qobject_cast<QLineEdit*>(Control(dialog.get(), CLoginDlg::kPasswordEdit))->clear();
    ClickButton(dialog.get(), IDOK);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);

    messages.Clear();
    Open(QStringLiteral("101"), path);
    TypeInto(dialog.get(), CLoginDlg::kPasswordEdit, QStringLiteral("abc1"));
    ClickButton(dialog.get(), CLoginDlg::kUseFileDialogBox);
    ClickButton(dialog.get(), IDOK);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->GetSession().GetFilePath(), path);
    EXPECT_EQ(dialog->GetSession().GetOperatorNo(), QStringLiteral("101"));
    // The box ticked above is handed on as open mode 1.
    EXPECT_EQ(dialog->GetSession().GetOpenMode(), 1);
    EXPECT_EQ(dialog->GetSession().GetRootFolder(), Root());
    // The dialog only records the choice in its session; no database is open there when it closes.
    EXPECT_EQ(dialog->GetSession().GetDatabase(), nullptr);
}

TEST_F(LoginDlgTest, EnterFromThePasswordReachesOpenAndTheNextEnterLogsIn) {
    const QString path =
        MakeFile(QStringLiteral("1甲公司/2007.kvd"), 2007, QStringLiteral("1甲公司"));
    SetPassword(path, QStringLiteral("101"), QStringLiteral("abc1"));
    Open(QStringLiteral("101"), path);
    TypeInto(dialog.get(), CLoginDlg::kPasswordEdit, QStringLiteral("abc1"));
    // The first Enter only moves the focus to the open button and must not close the dialog; the
    // second one presses that button.
    PressEnter(dialog.get());
    EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), IDOK));
    EXPECT_TRUE(dialog->isVisible());
    PressEnter(dialog.get());
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->GetSession().GetFilePath(), path);
}

TEST_F(LoginDlgTest, ALongUnitNameShowsWholeOrInItsTooltipAndTheRootLooksReadOnly) {
    const QString unit = QStringLiteral("测试科技有限公司北京分公司第一分部");
    MakeFile(QStringLiteral("长名/2007.kvd"), 2007, unit);
    Open();
    ASSERT_EQ(FileColumn(0), QStringList{unit});
    QTreeView* view = Files()->ReportView();
    const QModelIndex cell = view->model()->index(0, 0);
    // The tooltip carries the full text, so a name cut off by the column width can still be read.
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), unit);
    EXPECT_EQ(view->model()->index(0, 2).data(Qt::ToolTipRole).toString(),
              Root() + "长名/2007.kvd");
    EXPECT_GE(view->columnWidth(0), 130);

    auto* root = qobject_cast<QLineEdit*>(Control(dialog.get(), CLoginDlg::kRootFolderEdit));
    EXPECT_TRUE(root->isReadOnly());
    // A base colour equal to the window colour makes the field blend into the dialog's background.
    EXPECT_EQ(root->palette().color(QPalette::Base), root->palette().color(QPalette::Window));
}

// An import of the standard interface gives a second account set the name of the books it took
// over. Sets of one name show their folder below the root after it, also in the icon view that
// shows the name alone; a name of one set stays as it is.
TEST_F(LoginDlgTest, AccountSetsOfOneNameShowTheirFolders) {
    // Three sets of 2007 share one name, and the folder tells them apart, with both levels for the
    // nested one. The last entry bears that name too but belongs to 2006, so it is not listed.
    const struct {
        const char* file;
        int year;
        const char* unit;
        const char* shown;  // null: not listed for 2007
    } sets[] = {
        {"甲公司/2007.kvd", 2007, "甲公司", "甲公司（甲公司）"},
        {"甲公司接管/2007.kvd", 2007, "甲公司", "甲公司（甲公司接管）"},
        {"分部/甲公司/2007.kvd", 2007, "甲公司", "甲公司（分部/甲公司）"},
        {"乙公司/2007.kvd", 2007, "乙公司", "乙公司"},
        {"乙公司/2006.kvd", 2006, "甲公司", nullptr},
    };
    // Keyed by path, so the comparison does not depend on the row order.
    std::map<QString, QString> expected;  // path -> name shown
    for (const auto& set : sets) {
        const QString path =
            MakeFile(QString::fromUtf8(set.file), set.year, QString::fromUtf8(set.unit));
        if (set.shown) expected[path] = QString::fromUtf8(set.shown);
    }
    Open();
    ASSERT_EQ(Current(CLoginDlg::kYearBox), QStringLiteral("2007"));
    Files()->SetViewStyle(ui::ListControl::kIconView);
    std::map<QString, QString> shown;
    const QAbstractItemModel* icons = Files()->IconView()->model();
    // The path comes from the list's column 2 and the name from the icon model at the same row
    // number, which pairs each file with its visible text.
    for (int row = 0; row < Files()->GetItemCount(); ++row)
        shown[Files()->GetItemText(row, 2)] = icons->index(row, 0).data().toString();
    EXPECT_EQ(shown, expected);
}

TEST_F(LoginDlgTest, AFirstAccountSetIsMadeFromAPlainNameUnderTheRootShown) {
    // No file is made beforehand in this test, so the root folder has to be created here.
    QDir().mkpath(Root());
    Open();
    QString startFolder;
    // Answers are queued in the order of the messages: Yes for the question whether to create the
    // file, OK for the message that follows.
    messages.Answer(IDYES).Answer(IDOK);
    // The click blocks while the modal dialog runs, so the second function works on that dialog
    // from inside.
    WithModalDialog([&] { ClickButton(dialog.get(), CLoginDlg::kNewButton); },
                    [&](QWidget* newYear) {
                        auto* folder = qobject_cast<QLineEdit*>(Control(newYear, 1155));
                        startFolder = folder->text();
                        // A bare name without a path replaces the root shown; the file is then
                        // made in a folder of that name below the root.
                        folder->setText(QStringLiteral("测试公司"));
                        TypeInto(newYear, 1105, QStringLiteral("2026"));
                        ClickButton(newYear, IDOK);
                        // Cancel ends the modal dialog so that the click on the new button can
                        // return; the file made before it stays.
                        ClickButton(newYear, IDCANCEL);
                    });
    EXPECT_EQ(startFolder, Root());
    const QString folder = Root() + QStringLiteral("测试公司/");
    ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts()[0],
              QStringLiteral("真的要在：\n%1\n位置下建立2026年的数据文件吗？").arg(folder));
    EXPECT_EQ(FileColumn(2), QStringList{folder + QStringLiteral("2026.kvd")});
    // The clock still says 2007, yet the login dialog shows the year of the new file.
    EXPECT_EQ(Current(CLoginDlg::kYearBox), QStringLiteral("2026"));
    EXPECT_EQ(Current(CLoginDlg::kOperatorBox), QStringLiteral("101 管理员"));
}

TEST_F(LoginDlgTest, WithoutAFileOrAnOperatorTheDialogSaysWhatIsMissing) {
    Open();
    ClickButton(dialog.get(), IDOK);
    const QString path =
        MakeFile(QStringLiteral("1甲公司/2007.kvd"), 2007, QStringLiteral("1甲公司"));
    Open(QString(), path);
    // The dialog preselects an operator, so the choice has to be taken away to reach the second
    // message.
    qobject_cast<QComboBox*>(Control(dialog.get(), CLoginDlg::kOperatorBox))->setCurrentIndex(-1);
    ClickButton(dialog.get(), IDOK);
    // One message from each of the two dialogs, in the order they were opened.
    EXPECT_EQ(messages.Texts(), (QStringList{"未选择年度文件！", "未选择操作员！"}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LoginDlgTest, TheFormatLevelRefusesNewerFilesAndUpgradesOlderOnesOnYes) {
    const QString path =
        MakeFile(QStringLiteral("1甲公司/2007.kvd"), 2007, QStringLiteral("1甲公司"));
    // Level 6 is above the level 5 that this program writes when it upgrades a file, so the file
    // is refused without a question.
    SetLevel(path, 6, QStringLiteral("Qelmar财务软件（A5.0标准版）"));
    Open(QStringLiteral("101"), path);
    Confirm(QString());
    ASSERT_EQ(messages.Texts(),
              QStringList{QStringLiteral(
                  "这是高版本软件“Qelmar财务软件（A5.0标准版）”创建的数据文件,不能打开！")});
    EXPECT_EQ(messages.Shown().back().icon, MB_ICONSTOP);
    EXPECT_TRUE(dialog->isVisible());

    // The last number counts the messages: the upgrade question alone, or also the SQL Server
    // notice, which follows only for origin "1" after Yes. No and Cancel both leave the dialog
    // open.
    const struct {
        int answer;
        const char* origin;
        bool accepted;
        int shown;
    } older[] = {{IDNO, "0", false, 1},
                 {IDCANCEL, "0", false, 1},
                 {IDYES, "0", true, 1},
                 {IDYES, "1", true, 2}};
    for (const auto& c : older) {
        // The level row is written afresh for each case, so none depends on what an accepted
        // upgrade before it left in the file.
        SetLevel(path, 4, QStringLiteral("旧版"), QString::fromUtf8(c.origin));
        // Clearing makes the count and front() refer to this case's messages alone.
        messages.Clear();
        messages.Answer(c.answer);
        Open(QStringLiteral("101"), path);
        Confirm(QString());
        ASSERT_EQ(int(messages.Texts().size()), c.shown) << c.answer;
        EXPECT_EQ(messages.Texts().front(),
                  QStringLiteral("这是低版本软件“旧版”创建的数据文件，要升级数据吗？"));
        if (c.shown == 2) {
            EXPECT_EQ(
                messages.Texts().back(),
                QStringLiteral("此文件中的数据原来是SQL Server数据库格式的，用此版软件打开后，"
                               "需要手工修改部份公式，方可正常使用！"));
        }
        EXPECT_EQ(!dialog->isVisible(), c.accepted) << c.answer;
    }
}

// ClockText is static and needs no dialog or application, hence no fixture. Single digits are
// filled with a space instead of a zero: month 3 gives " 3" and minute 4 gives " 4".
TEST(LoginClock, TheClockShowsTheLocalTimeInItsFormat) {
    EXPECT_EQ(CLoginDlg::ClockText(QDateTime(QDate(2007, 3, 5), QTime(8, 4, 9))),
              QStringLiteral("2007年 3月 5日   8时 4分 9秒"));
}
