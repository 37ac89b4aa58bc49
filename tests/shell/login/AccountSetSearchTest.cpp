// Account-set search (dialog 808): each account set once with its years, and the set and year
// of the current file preselected.

#include <QLineEdit>
#include <QListWidget>

#include "core/data/SingleQueries.h"
#include "shell/login/AccountSetSearch.h"
#include "shell/login/AccountSetSearchDlg.h"
#include "tests/shell/login/LoginFixture.h"
#include "tests/support/DialogDriving.h"

using namespace platform::app;

namespace {

// Builds a small tree of data files under a temporary root and checks the account-set search
// against it, first through the free functions and then through the dialog. SetUp lays out the
// folders, Search opens a fresh dialog on a location and clicks its search button, and Items and
// List read the resulting lists. Tests that need a current file must open it in the session before
// calling Search.
class AccountSetSearchTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        for (int year : {2006, 2007}) {
            MakeFile(QStringLiteral("甲/%1.kvd").arg(year), year, QStringLiteral("甲公司"));
        }
        // The copy carries the same header year as 2007.kvd but a longer title, so 甲 must still
        // yield 2006 and 2007, with no second 2007.
        QFile::copy(Root() + QStringLiteral("甲/2007.kvd"),
                    Root() + QStringLiteral("甲/2007备份.kvd"));
        // A four-character title whose header names another year: no account set.
        MakeFile(QStringLiteral("乙/2007.kvd"), 2007, QStringLiteral("乙公司"));
        Execute(Root() + QStringLiteral("乙/2007.kvd"),
                QStringLiteral("Update SYSTAB Set PY=2006"));
        // Nested two levels down, so it is found only if the search descends; 丙 itself holds no
        // file and must not be listed.
        MakeFile(QStringLiteral("丙/子/2005.kvd"), 2005, QStringLiteral("丙公司"));
    }

    // Gives the texts in row order, or an empty list when the control is not a list widget.
    QStringList Items(int id) const {
        QStringList texts;
        auto* list = qobject_cast<QListWidget*>(Control(dialog.get(), id));
        for (int row = 0; list && row < list->count(); ++row) texts << list->item(row)->text();
        return texts;
    }
    QListWidget* List(int id) const {
        return qobject_cast<QListWidget*>(Control(dialog.get(), id));
    }
    // The location has to be set before the click that starts the search. Callers read the lists
    // as soon as this returns.
    void Search(const QString& location) {
        dialog = std::make_unique<CAccountSetSearchDlg>();
        dialog->SetLocation(location);
        ShowActive(dialog.get());
        ClickButton(dialog.get(), CAccountSetSearchDlg::kSearchButton);
    }

    // Kept by the fixture so that the result path and location can still be read after the dialog
    // has closed.
    std::unique_ptr<CAccountSetSearchDlg> dialog;
};

}  // namespace

TEST_F(AccountSetSearchTest, EachAccountSetIsFoundOnceWithItsYears) {
    QStringList sets;
    QStringList entered;
    SearchAccountSets(Root(), QStringLiteral("kvd"), sets,
                      [&](const QString& folder) { entered << folder; });
    // Root() ends with a separator, while the search reports folders without one.
    const QString root = Root().chopped(1);
    // The comparison is order-sensitive: 丙 (U+4E19) comes before 甲 (U+7532).
    EXPECT_EQ(sets, (QStringList{root + QStringLiteral("/丙/子"), root + QStringLiteral("/甲")}));
    // Shows that 乙 was visited, so its absence from the sets comes from the year mismatch and not
    // from a skipped folder.
    EXPECT_TRUE(entered.contains(root + QStringLiteral("/乙")));
    EXPECT_EQ(AccountSetYears(root + QStringLiteral("/甲"), QStringLiteral("kvd")),
              (QStringList{"2006", "2007"}));
    EXPECT_TRUE(AccountSetYears(root + QStringLiteral("/乙"), QStringLiteral("kvd")).isEmpty());
}

TEST_F(AccountSetSearchTest, TheDialogListsTheSetsAndEndsWithTheChosenYearFile) {
    Search(Root());
    const QString root = Root().chopped(1);
    EXPECT_EQ(Items(CAccountSetSearchDlg::kSetList),
              (QStringList{root + QStringLiteral("/丙/子"), root + QStringLiteral("/甲")}));
    // With no set selected yet, there are no years to show.
    EXPECT_TRUE(Items(CAccountSetSearchDlg::kYearList).isEmpty());
    EXPECT_TRUE(Control(dialog.get(), CAccountSetSearchDlg::kSearchButton)->isEnabled());

    // Row 1 is 甲. Selecting it fills the years, makes the last one current and copies the folder
    // into the location edit.
    List(CAccountSetSearchDlg::kSetList)->setCurrentRow(1);
    EXPECT_EQ(Items(CAccountSetSearchDlg::kYearList), (QStringList{"2006", "2007"}));
    EXPECT_EQ(List(CAccountSetSearchDlg::kYearList)->currentItem()->text(), QStringLiteral("2007"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog.get(), CAccountSetSearchDlg::kLocationEdit))
                  ->text(),
              root + QStringLiteral("/甲"));

    // Without a year the dialog stays, silently.
    List(CAccountSetSearchDlg::kYearList)->clearSelection();
    ClickButton(dialog.get(), CAccountSetSearchDlg::kOpenButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->GetResultPath().isEmpty());

    // Row 0 is 2006, so the result is the set folder plus "/2006.kvd".
    List(CAccountSetSearchDlg::kYearList)->setCurrentRow(0);
    ClickButton(dialog.get(), CAccountSetSearchDlg::kOpenButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->GetResultPath(), root + QStringLiteral("/甲/2006.kvd"));
    EXPECT_EQ(dialog->GetLocation(), root + QStringLiteral("/甲"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(AccountSetSearchTest, TheCurrentSetAndYearArePreselectedAndTheSearchIsLogged) {
    CDataFileSession& session = app.GetSession();
    ASSERT_TRUE(session.Open(Root() + QStringLiteral("甲/2006.kvd"), QStringLiteral("101"), true,
                             QStringLiteral("kvd")));
    app.LogStartOfWork(QString());
    Search(Root());
    // The open file's year wins here: 2006 is current, not the last year, 2007, as when a set is
    // picked by hand.
    EXPECT_EQ(List(CAccountSetSearchDlg::kSetList)->currentItem()->text(),
              Root() + QStringLiteral("甲"));
    EXPECT_EQ(List(CAccountSetSearchDlg::kYearList)->currentItem()->text(), QStringLiteral("2006"));
    // A fatal assertion, because the query below dereferences the pointer.
    ASSERT_NE(app.GetLogDatabase(), nullptr);
    // One click must leave exactly one matching row; RTrim ignores trailing blanks in the stored
    // note.
    EXPECT_EQ(QuerySingleLong(*app.GetLogDatabase(),
                              QStringLiteral("Select Count(*) From QvLog Where nTaskID=4 And "
                                             "RTrim(sNote)='搜索账套'")),
              1);
}
