// The interest calculation table opened from template 108: its rows and totals, the saved
// conditions, the notes, walking into sub-accounts and back, "查账", dialog 866 on opening, and
// posting the interest from the view with dialog 867 driven by control id.
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "books/BooksCommands.h"
#include "books/interest/InterestCondDlg.h"
#include "books/interest/InterestPostDlg.h"
#include "books/interest/QvxmDoc3.h"
#include "books/interest/QvxmView3.h"
#include "forms/templates/InstalledDocuments.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/PreparedStatement.h"
#include "tests/forms/support/FormCells.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Takes the place of the account book and keeps the parameters it was opened with. They sit in a
// static array, so a test can read them without finding the opened document; a later opening
// overwrites them.
class BookStandIn : public CQvDoc {
public:
    static CTextArray& Opened() {
        static CTextArray opened;
        return opened;
    }
    bool ApplyParameters(CTextArray params) override {
        Opened() = params;
        return true;
    }
};

// Supplies a chart of five accounts on three levels and no entries. Each test adds its own lines,
// opens the table through Open, and compares the rows and notes as text.
class InterestTable : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InstallInterestTable();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Db().Execute(QStringLiteral("Delete From P0"));
        for (const auto& [code, name] :
             {std::pair{"1001", "现金"}, std::pair{"1002", "银行存款"},
              std::pair{"1002-01", "工行"}, std::pair{"1002-01-01", "活期"},
              std::pair{"1002-02", "建行"}})
            Account("SUBT", code, name);
    }
    void TearDown() override {
        // The query hook is static and would answer for later tests as well. With an empty hook,
        // opening the table brings up the real dialog 866, which one of the tests below relies on.
        CQvxmDoc3::SetQueryDialog({});
        LedgerFixture::TearDown();
    }
    // Works for any account table with these columns. The level comes from the dashes in the code:
    // 1002-01-01 has two, so CLAS is 3.
    void Account(const char* table, const char* code, const char* name) {
        const QString kno = QString::fromLatin1(code);
        Db().Execute(QStringLiteral("Insert Into %1(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                    "Values('%2','%3',%4,'0','0','','0',0,0,'','','')")
                         .arg(QLatin1String(table), kno, QString::fromUtf8(name))
                         .arg(kno.count(u'-') + 1));
    }
    // Adds one entry; f is the direction, 1 for debit and -1 for credit, and my the amount. TT is
    // cut from the date, so 20070301 gives 03. The memo MRY stays empty, which is how the posting
    // tests tell these lines from posted interest.
    void Line(const char* table, const char* date, const char* cer, const char* code, int f,
              double my) {
        const QString t = QString::fromLatin1(date);
        Db().Execute(QStringLiteral("Insert Into %1(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('%2','%3',1,'','%4',%5,%6,0,'4','%7','101','0','0')")
                         .arg(QLatin1String(table), t, QLatin1String(cer), QLatin1String(code))
                         .arg(f)
                         .arg(my)
                         .arg(t.mid(4, 2)));
    }
    // Opens the table over March 2007 with the conditions the query sets besides.
    CQvxmDoc3* Open(std::function<void(CQvxmDoc3&)> conditions = {}) {
        // The hook answers in place of the dialog. The extra conditions run after the dates are
        // set, so they may replace them too. They are captured by value because the hook stays
        // installed after Open returns, until the next Open or TearDown.
        CQvxmDoc3::SetQueryDialog([conditions](CQvxmDoc3& doc) {
            doc.m_startDate = QStringLiteral("20070301");
            doc.m_endDate = QStringLiteral("20070331");
            if (conditions) conditions(doc);
            return true;
        });
        return dynamic_cast<CQvxmDoc3*>(Ledger().OpenForm(108, 0, CTextArray()));
    }
    static CQvxmView3* View(CQvxmDoc3& doc) {
        return dynamic_cast<CQvxmView3*>(doc.GetViews().front());
    }
    // Gives the table as one string, cells parted by | and rows by ;. Only the shown columns are
    // taken: code, name, product of amount and days, and interest. A blank row therefore reads as
    // three bars, and an account without movement ends in two.
    static QString Rows(const CQvxmDoc3& doc) {
        QStringList rows;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            QStringList cells;
            for (int p = 0; p < doc.m_nShownColumns; ++p) cells << doc.m_rows[r].GetAt(p);
            rows << cells.join(u'|');
        }
        return rows.join(u';');
    }
    // Asks the view for a heading note by its name in the form and returns the words it filled in.
    static QString Note(CQvxmView3& view, const char* name) {
        FormHeadNoteRecord note;
        note.sNote = QString::fromUtf8(name);
        view.FillNoteText(note);
        return note.sWords;
    }
};

TEST_F(InterestTable, ProductsAndInterestByEqualAndActualMonths) {
    // At 0.3 ‰ a day the first line gives 100 * 29 = 2900 and 2900 * 0.3 / 1000 = 0.87. The credit
    // of 10 on 1002-02 is gathered into its parent 1002: -290, and -0.087 rounded to -0.09.
    Line("P0", "20070301", "0001", "1001", 1, 100);
    Line("P0", "20070331", "0002", "1001", 1, 500);  // on the end date: no days
    Line("P0", "20071231", "", "1002-02", -1, 10);   // an opening row counts the whole range
    CQvxmDoc3* doc = Open();
    ASSERT_NE(doc, nullptr);
    CQvxmView3* view = View(*doc);
    // Equal months: 29 days of 100 and of the opening credit 10. The extra cells keep two
    // decimals; the shown columns are formatted by the layout.
    EXPECT_EQ(Rows(*doc), "1001|现金|2900|0.87;1002|银行存款|-290|-0.09");
    EXPECT_EQ(doc->m_rows[0].GetAt(doc->m_nShownColumns + 1), "2900.00");
    FormDC dc;
    const QStringList totals = view->ComputeTotals(dc);
    // The first two cells, under code and name, are passed over. The sums are 2900 - 290 = 2610
    // and 0.87 - 0.09 = 0.78.
    EXPECT_EQ(totals.mid(2, 2), QStringList({"2610", "0.78"}));
    EXPECT_EQ(Note(*view, "计息方法"), "等月法");
    EXPECT_EQ(Note(*view, "时间"), "2007年03月01日 至 2007年03月31日");
    EXPECT_EQ(Note(*view, "利率名称"), "日 利 率：");
    EXPECT_EQ(Note(*view, "利率"), "0.3‰");
    QWidget* window = view->window();
    // A fixed size keeps the picture comparable from run to run.
    window->resize(900, 420);
    ExpectScreenshot(window, QStringLiteral("interest-table-108"));

    // By actual days, 1 to 31 March counts 30 days, so 100 becomes 3000 and 0.9. The monthly kind
    // changes only the note, 0.3 * 30 = 9 ‰; the interest is still worked out from the daily rate.
    CQvxmDoc3* actual = Open([](CQvxmDoc3& d) {
        d.m_thirtyDayMonths = 0;
        d.m_rateKind = 1;
    });
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(Rows(*actual), "1001|现金|3000|0.9;1002|银行存款|-300|-0.09");
    EXPECT_EQ(Note(*View(*actual), "计息方法"), "实月法");
    EXPECT_EQ(Note(*View(*actual), "利率名称"), "月 利 率：");
    EXPECT_EQ(Note(*View(*actual), "利率"), "9‰");
}

TEST_F(InterestTable, ScopesLevelsAndZeroRows) {
    // One entry on the third level has to show up in both of its parents as well.
    Line("P0", "20070301", "0001", "1002-01-01", 1, 100);
    // All levels: the whole chart indented, no total row.
    CQvxmDoc3* doc = Open([](CQvxmDoc3& d) { d.m_allLevels = 1; });
    ASSERT_NE(doc, nullptr);
    CQvxmView3* view = View(*doc);
    EXPECT_EQ(Rows(*doc),
              "1001|现金||;1002|银行存款|2900|0.87;1002-01|  工行|2900|0.87;"
              "1002-01-01|    活期|2900|0.87;1002-02|  建行||");
    EXPECT_EQ(view->m_formFootRows, 0);
    // Next level again: the total row returns; skipping zero drops the accounts without movement.
    ASSERT_TRUE(ChooseContextCommand(view, books::ID_NEXT_LEVEL));
    EXPECT_EQ(view->m_formFootRows, 1);
    EXPECT_EQ(Rows(*doc), "1001|现金||;1002|银行存款|2900|0.87");
    ASSERT_TRUE(ChooseContextCommand(view, books::ID_SKIP_ZERO));
    EXPECT_EQ(Rows(*doc), "1002|银行存款|2900|0.87");
    // The switches leave the saved conditions as they were.
    EXPECT_EQ(doc->m_params[14], "0");
    EXPECT_EQ(doc->m_params[11], "1");

    // Next level on an account without sub-accounts lists nothing: one blank row.
    CQvxmDoc3* leaf = Open([](CQvxmDoc3& d) { d.m_accountCode = QStringLiteral("1001"); });
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(Rows(*leaf), "|||");
    // The name of the chosen account is filled in even when there is nothing to list under it.
    EXPECT_EQ(leaf->m_accountName, "现金");
}

TEST_F(InterestTable, WalkingIntoSubAccountsAndBackAndShowingTheBook) {
    InstallDocument(
        102, [] { return new BookStandIn; }, [] { return new CForthView; });
    Line("P0", "20070301", "0001", "1002-02", 1, 100);
    ShowMainFrame(app);  // the window opens in the program's window, where a person clicks it
    CQvxmDoc3* doc = Open();
    ASSERT_NE(doc, nullptr);
    CQvxmView3* view = View(*doc);
    // The click makes the row current, and the menu items are enabled according to that row. Rows
    // count from 0, so this is 1001 and row 1 is 1002.
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);  // 1001 has none
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_UP));  // at the top: nothing happens
    EXPECT_EQ(doc->GetRowCount(), 2);
    ASSERT_TRUE(ClickFormCell(*view, 1, 0));
    ASSERT_TRUE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_DOWN));
    // Walking down makes the clicked account the account of the table, lists its direct
    // sub-accounts without indent, and puts the current row back at the top.
    EXPECT_EQ(doc->m_accountCode, "1002");
    EXPECT_EQ(Rows(*doc), "1002-01|工行||;1002-02|建行|2900|0.87");
    EXPECT_EQ(view->CurrentRow(), 0);
    EXPECT_EQ(Note(*view, "账户名称"), "银行存款");

    ASSERT_TRUE(ClickFormCell(*view, 1, 0));
    ASSERT_TRUE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LOOK_UP));
    // The last parameter is the account of the clicked row, 1002-02, and not 1002, whose
    // sub-accounts are being listed.
    EXPECT_EQ(BookStandIn::Opened().Texts(), QStringList({"01", "12", "1002-02"}));

    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_UP));
    // An empty code stands for the top level of the chart.
    EXPECT_EQ(doc->m_accountCode, "");
    EXPECT_EQ(view->CurrentRow(), 1);  // 1002, where the walk came from

    // The new grant replaces the earlier rights. The row is still a valid one to look up, so only
    // the missing right can grey the command.
    GrantRights({"0108"});
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
}

TEST_F(InterestTable, SavedConditionsOpenWithTheYearOfTheDataFile) {
    // The first six entries are the start and end as year, month and day; then come the account,
    // the daily rate, the debit and thirty-day choices and the kind of rate. The years 2005 and
    // 2006 both give way to 2007, the year of the data file, while months and days are kept: 2005
    // 02 03 opens as 20070203.
    WriteFormParams(108, 0,
                    CTextArray({"2005", "02", "03", "2006", "11", "30", "1002", "0.01", "0", "0",
                                "2", "1", "1", "0", "1"}));
    // This hook accepts the document as it is, so the values checked below are the saved ones.
    CQvxmDoc3::SetQueryDialog([](CQvxmDoc3&) { return true; });
    auto* doc = dynamic_cast<CQvxmDoc3*>(Ledger().OpenForm(108, 0, CTextArray()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_startDate, "20070203");
    EXPECT_EQ(doc->m_endDate, "20071130");
    EXPECT_EQ(doc->m_accountCode, "1002");
    EXPECT_DOUBLE_EQ(doc->m_dailyRate, 0.01);
    EXPECT_EQ(doc->m_rateKind, 2);
    EXPECT_EQ(doc->m_debitDirection, 0);
    EXPECT_EQ(doc->m_thirtyDayMonths, 0);
    EXPECT_EQ(doc->m_allLevels, 1);
    EXPECT_EQ(doc->m_skipZero, 1);
    // The saved rate is per day and the kind is yearly: 0.01 * 360 = 3.6.
    EXPECT_EQ(Note(*View(*doc), "利率"), "3.6‰");

    // Fourteen or sixteen parameters are not this table's: all fifteen defaults.
    for (int count : {14, 16}) {
        CTextArray params;
        for (int i = 0; i < count; ++i) params.Add(QStringLiteral("1"));
        WriteFormParams(108, 0, params);
        auto* fresh = dynamic_cast<CQvxmDoc3*>(Ledger().OpenForm(108, 0, CTextArray()));
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->m_params.Texts(), QStringList({"2007", "01", "01", "2007", "12", "31", "",
                                                        "0.3", "1", "1", "0", "0", "0", "1", "0"}))
            << count;
        EXPECT_EQ(fresh->m_startDate, "20070101");
    }
}

// No query hook is set here, so OpenForm brings up dialog 866 and does not return until it is
// closed. The second function works on the dialog meanwhile.
TEST_F(InterestTable, TheConditionsDialogOpensTheTableAndSavesItsAnswers) {
    Line("P0", "20070301", "0001", "1001", 1, 100);
    CQvxmDoc3* doc = nullptr;
    WithModalDialog([&] { doc = dynamic_cast<CQvxmDoc3*>(Ledger().OpenForm(108, 0, {})); },
                    [](QWidget* window) {
                        ASSERT_NE(dynamic_cast<CInterestCondDlg*>(window), nullptr);
                        auto* dialog = static_cast<CInterestCondDlg*>(window);
                        // The dialog opens with the default range, the whole of 2007. Setting both
                        // months to 03 is enough to get 20070301 to 20070331, since the days 01
                        // and 31 are already right.
                        dialog->GetDlgItemAs<QLineEdit>(CInterestCondDlg::kStartMonth)
                            ->setText(QStringLiteral("03"));
                        dialog->GetDlgItemAs<QLineEdit>(CInterestCondDlg::kEndMonth)
                            ->setText(QStringLiteral("03"));
                        ClickButton(window, CInterestCondDlg::kActualMonths);
                        ClickButton(window, CInterestCondDlg::kConfirm);
                    });
    ASSERT_NE(doc, nullptr);
    // With actual months the entry counts 30 days, 3000 and 0.9. The account 1002 has no movement
    // but is still listed, because zero rows are not skipped by default.
    EXPECT_EQ(Rows(*doc), "1001|现金|3000|0.9;1002|银行存款||");
    // The answers are saved in the layout of fifteen. Against the defaults, only the two months
    // and entry 9, the thirty-day choice, have changed.
    EXPECT_EQ(doc->m_params.Texts(), QStringList({"2007", "03", "01", "2007", "03", "31", "", "0.3",
                                                  "1", "0", "0", "0", "0", "1", "0"}));
}

// The single-entry ledger's table: the same document over XM and PX, which may post.
class InterestPosting : public InterestTable {
protected:
    // XM and PX are created with the columns of SUBT and P0, so Account and Line can fill them by
    // table name alone. Account 3 gets no entry and so never earns interest, and 1 gets its
    // figures only through 1-1.
    void SetUp() override {
        InterestTable::SetUp();
        Db().Execute(QStringLiteral(
            "CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
            "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))"));
        Db().Execute(QStringLiteral(
            "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
            "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))"));
        Account("XM", "1", "甲");
        Account("XM", "1-1", "甲一");
        Account("XM", "2", "乙");
        Account("XM", "3", "丙");
        Line("PX", "20070301", "0", "1-1", 1, 100);
        Line("PX", "20070301", "0", "2", 1, 200);
        GrantRights({"0201", "0213"});
    }
    // Module 2 makes the document read XM and PX. The conditions run after it is set. A table that
    // did not open comes back as null, without a refresh, for the caller to check.
    CQvxmDoc3* OpenSingle(std::function<void(CQvxmDoc3&)> conditions = {}) {
        CQvxmDoc3* doc = Open([conditions](CQvxmDoc3& d) {
            d.m_nModule = 2;
            if (conditions) conditions(d);
        });
        if (doc) View(*doc)->Refresh();
        return doc;
    }
    // Chooses 记账 in the table's context menu, with dialog 867 driven as given.
    void Post(CQvxmView3& view, const std::function<void(CInterestPostDlg&)>& drive) {
        // The menu command does not return while dialog 867 is open, so drive has to close the
        // dialog, normally by confirming. Once Post returns, the posting and its message are over.
        WithModalDialog([&] { ChooseContextCommand(&view, books::ID_POST_INTEREST); },
                        [&](QWidget* window) {
                            auto* dialog = dynamic_cast<CInterestPostDlg*>(window);
                            ASSERT_NE(dialog, nullptr);
                            drive(*dialog);
                        });
    }
    // Finds the posted interest by its memo, since the lines of the fixture have none. The order
    // by account and row number makes the result fixed, and the cells follow the order of the
    // select list.
    QStringList Posted() {
        QStringList rows;
        platform::db::PreparedStatement statement(
            Db(),
            QStringLiteral(
                "Select T,MRY,CER,KNO,F,MY,NU,MK,RN,TT,OPNO,LY,bz From PX Where MRY<>'' Order By "
                "KNO,RN"));
        while (statement.Step()) {
            QStringList cells;
            for (int c = 0; c < 13; ++c) cells << statement.GetText(c);
            rows << cells.join(u'|');
        }
        return rows;
    }
};

TEST_F(InterestPosting, TheDialogTheEntriesAndOnlyOncePerView) {
    // 1 is a parent and "3" has no interest: the entries go to 1-1 and 2 only.
    CQvxmDoc3* doc = OpenSingle([](CQvxmDoc3& d) { d.m_allLevels = 1; });
    ASSERT_NE(doc, nullptr);
    CQvxmView3* view = View(*doc);
    // The figures again cover 29 days: 200 * 29 = 5800 and 5800 * 0.3 / 1000 = 1.74. The parent 1
    // repeats what 1-1 earned, so posting it as well would enter the 0.87 twice.
    EXPECT_EQ(Rows(*doc), "1|甲|2900|0.87;1-1|  甲一|2900|0.87;2|乙|5800|1.74;3|丙||");
    ASSERT_TRUE(view->IsContextCommandEnabled(books::ID_POST_INTEREST));
    Post(*view, [&](CInterestPostDlg& dialog) {
        const auto text = [&](int id) { return dialog.GetDlgItemAs<QLineEdit>(id)->text(); };
        EXPECT_EQ(dialog.windowTitle(), "Qelmar软件(利息记账)");
        // The posting date is offered as the end of the calculated range, here with the month as 3
        // and not 03.
        EXPECT_EQ(text(CInterestPostDlg::kYear) + u'|' + text(CInterestPostDlg::kMonth) + u'|' +
                      text(CInterestPostDlg::kDay),
                  "2007|3|31");
        EXPECT_EQ(text(CInterestPostDlg::kMemo), "利息");
        ExpectScreenshot(&dialog, QStringLiteral("interest-posting-867"));
        QWidget* confirm = dialog.GetDlgItem(CInterestPostDlg::kConfirm);
        // Each edit is emptied alone and then restored, so the confirm button is shown to depend
        // on every one of the four.
        for (int id : {int(CInterestPostDlg::kYear), int(CInterestPostDlg::kMonth),
                       int(CInterestPostDlg::kDay), int(CInterestPostDlg::kMemo)}) {
            auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
            const QString kept = edit->text();
            edit->clear();
            EXPECT_FALSE(confirm->isEnabled()) << id;
            edit->setText(kept);
            EXPECT_TRUE(confirm->isEnabled()) << id;
        }
        // The year 2008 lies outside the open data file. The refusal leaves the dialog open, so
        // the same dialog can be corrected and confirmed.
        dialog.GetDlgItemAs<QLineEdit>(CInterestPostDlg::kYear)->setText(QStringLiteral("2008"));
        ClickButton(&dialog, CInterestPostDlg::kConfirm);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages.Texts(), QStringList{"记账日期已不在当前注册年度内，请重输!"});
        dialog.GetDlgItemAs<QLineEdit>(CInterestPostDlg::kYear)->setText(QStringLiteral("2007"));
        dialog.GetDlgItemAs<QLineEdit>(CInterestPostDlg::kMemo)
            ->setText(QStringLiteral("三月利息"));
        ClickButton(&dialog, CInterestPostDlg::kConfirm);
    });
    // The refusal of 2008 is still first in the list, so only the last message is compared.
    EXPECT_EQ(messages.Texts().last(), "记账完毕！");
    // The date and memo come from the dialog, F is 1 for a debit, MY is the interest of the row,
    // and TT is the month of the posting date.
    EXPECT_EQ(Posted(), QStringList({"20070331|三月利息|0|1-1|1|0.87|0|4|1|03|101|0|0",
                                     "20070331|三月利息|0|2|1|1.74|0|4|1|03|101|0|0"}));
    // The entries are in the book now, so a second posting from this view would double them.
    EXPECT_FALSE(view->PostingAllowed());
    EXPECT_FALSE(view->IsContextCommandEnabled(books::ID_POST_INTEREST));
}

// The posting with the disk failing at each write, sync and truncate (the last sync comes after
// the journal is finished, the entries stored): the message says whether the file holds the
// entries, and the view offers the posting again exactly when it does not.
TEST_F(InterestPosting, PostingTheDiskFailsUnderSaysWhetherTheFileHoldsTheEntries) {
    using namespace platform::db::test;
    // The disk has to exist before the file is opened through it and to outlive that connection,
    // hence the order of closing at the end of the test.
    auto disk = std::make_unique<FailingDisk>();
    // The year file opened again, now through the failing disk.
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
    // The session was opened anew, so its rights are loaded again; posting is offered only with
    // the right to it.
    app.GetSession().LoadRights();
    // Counts through a connection of its own, so the answer is what the file holds and not what
    // the session under test believes.
    const auto posted = [&] {
        auto reader = platform::db::Database::Open(YearPath());
        return QuerySingleLong(*reader, QStringLiteral("Select Count(*) From PX Where MRY<>''"));
    };
    // Closing only schedules the deletion of the window. Sending the deferred deletions at once
    // makes sure the old table is gone before the next run opens its own. Before the first run
    // there is no view, hence the check for null.
    const auto closeTable = [](CQvxmView3* view) {
        if (view) view->GetParentFrame()->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    CQvxmView3* view = nullptr;
    bool sawStored = false;
    // The entries are stored, and the table no longer offers the posting.
    const auto stored = [&] {
        EXPECT_EQ(posted(), 2);
        EXPECT_FALSE(view->IsContextCommandEnabled(books::ID_POST_INTEREST));
    };
    const int failedRuns = FailEachCall(
        *disk,
        [&] {
            // A view posts only once, so each run needs a fresh table. The interest of the last
            // run is deleted too, so that the count afterwards is either 0 or 2. Messages are
            // cleared last, which leaves only those of the posting.
            closeTable(view);
            Db().Execute(QStringLiteral("Delete From PX Where MRY<>''"));
            CQvxmDoc3* doc = OpenSingle([](CQvxmDoc3& d) { d.m_allLevels = 1; });
            view = doc ? View(*doc) : nullptr;
            messages.Clear();
        },
        [&] {
            ASSERT_NE(view, nullptr);
            // The dialog is confirmed with its defaults. The default memo is not empty, and
            // posted() finds the entries by that.
            Post(*view, [](CInterestPostDlg& dialog) {
                ClickButton(&dialog, CInterestPostDlg::kConfirm);
            });
        },
        [&](FailingDisk::Fault fault) {
            // Apart from the note about the log, a failed run must give exactly one message, and
            // that message decides what is checked next.
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts[0];
            const qint32 held = posted();
            // What the user was told is held against the file. Told stored, both entries must be
            // there and the command grey; told not stored, there must be none and the command
            // offered. When the outcome is called unknown, nothing is demanded of the file, only
            // that posting stays allowed.
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    stored();
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(held, 0);
                    EXPECT_TRUE(view->IsContextCommandEnabled(books::ID_POST_INTEREST));
                    break;
                case Told::Unknown:
                    EXPECT_TRUE(view->PostingAllowed());
                    break;
                case Told::Nothing:
                    break;
            }
        },
        stored);
    // Without these two checks the test would also pass if no fault ever struck, or if none came
    // late enough to find the entries already stored.
    EXPECT_GT(failedRuns, 0);
    EXPECT_TRUE(sawStored) << "no fault came after the entries were stored";
    // The table is closed first, then the database, and only then is the disk destroyed, since
    // each uses the next. The file is opened again afterwards to leave the fixture with a working
    // session.
    closeTable(view);
    app.GetSession().CloseDatabase();
    disk.reset();
    ASSERT_TRUE(
        app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

TEST_F(InterestPosting, AnEmptyTablePostsNothingButStillReportsAndGreys) {
    // Account 3 has no sub-accounts, so the table holds a single blank row and there is nothing to
    // post.
    CQvxmDoc3* doc = OpenSingle([](CQvxmDoc3& d) { d.m_accountCode = QStringLiteral("3"); });
    ASSERT_NE(doc, nullptr);
    CQvxmView3* view = View(*doc);
    EXPECT_EQ(Rows(*doc), "|||");
    Post(*view, [](CInterestPostDlg& dialog) { ClickButton(&dialog, CInterestPostDlg::kConfirm); });
    EXPECT_EQ(messages.Texts(), QStringList{"记账完毕！"});
    EXPECT_TRUE(Posted().isEmpty());
    EXPECT_FALSE(view->IsContextCommandEnabled(books::ID_POST_INTEREST));
    // Without the right "0213" there is no posting at all; the general ledger never posts.
    GrantRights({"0201"});
    // A new table is opened for each check, because the first view is already grey from its own
    // posting and would prove nothing about rights.
    CQvxmDoc3* other = OpenSingle();
    EXPECT_FALSE(View(*other)->IsContextCommandEnabled(books::ID_POST_INTEREST));
    GrantRights({"0201", "0213"});
    // Both rights are granted again here, so only the module can be what keeps the command grey.
    CQvxmDoc3* general = Open();
    EXPECT_FALSE(View(*general)->IsContextCommandEnabled(books::ID_POST_INTEREST));
}

}  // namespace
