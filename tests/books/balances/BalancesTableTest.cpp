// The balances and turnover table opened from template 106: its rows and extra cells, the form
// that follows the listed accounts, totals from the signed extra cells, drilling into
// sub-accounts and back, the saved parameters, a computed column whose run fails, and dialog 870
// driven by control id; the table's commands chosen in its context menu.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include "books/BooksCommands.h"
#include "books/BooksModule.h"
#include "books/balances/BalanceQueryDlg.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/balances/ZwFaShengEView.h"
#include "core/formula/Caculate.h"
#include "forms/view/CSecondView.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/module/LedgerDialogs.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/DbException.h"
#include "report/fetch/FetchFunctions.h"
#include "shell/app/AccountDialogs.h"
#include "tests/forms/support/FormCells.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/LastResort.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RefusedMappings.h"
#include "tests/support/RunFailureTexts.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Runs the balances table as its user would, on a chart and postings each test inserts itself.
// Open puts a callback in place of the query dialog, which sets the conditions on the document
// before form 106 is filled; Rows and Extra then turn the document's cells into text to compare.
// Later steps go through the view's context menu, and the document is read again after each
// command. The callbacks are static and outlive a test, so TearDown resets them before the ledger
// is taken down.
class BalancesTable : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InstallBalancesTable();
        // The chart and the postings are emptied so that row counts and totals come only from what
        // a test inserts.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Db().Execute(QStringLiteral("Delete From P0"));
    }
    void TearDown() override {
        CZwFaShengEDoc::SetQueryDialog({});
        GetAccountDialogs() = AccountDialogs();
        LedgerFixture::TearDown();
    }

    // The level stored in CLAS is the number of dashes plus one, so 1002-01-01 is level 3. It must
    // agree with the code, since the accounts are listed by level.
    void Account(const QString& code, const QString& name, const char* fz = "0") {
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                    "Values('%1','%2',%3,'0','%4','','0',0,0,'','','')")
                         .arg(code, name)
                         .arg(code.count(u'-') + 1)
                         .arg(QLatin1String(fz)));
    }
    // Posts one reviewed row: f is 1 for debit and -1 for credit, my the amount and nu the
    // quantity. An empty cer makes it an opening row, which counts in the balance but not as
    // turnover.
    void Line(const char* date, const char* cer, const QString& code, int f, double my,
              double nu = 0) {
        const QString t = QString::fromLatin1(date);
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('%1','%2',1,'','%3',%4,%5,%6,'4','%7','101','0','0')")
                         .arg(t, QLatin1String(cer), code)
                         .arg(f)
                         .arg(my)
                         .arg(nu)
                         .arg(t.mid(4, 2)));
    }

    // Opens the table with the conditions the query gives.
    CZwFaShengEDoc* Open(std::function<void(CZwFaShengEDoc&)> conditions) {
        // The callback stays installed after Open returns, so it holds its own copy of the
        // conditions. Returning true stands for OK in the query.
        CZwFaShengEDoc::SetQueryDialog([conditions](CZwFaShengEDoc& doc) {
            conditions(doc);
            return true;
        });
        // The result is null when no form opens or it is of another type, so the tests check it
        // before use.
        return dynamic_cast<CZwFaShengEDoc*>(Ledger().OpenForm(106, 0, CTextArray()));
    }
    static CZwFaShengEView* View(CZwFaShengEDoc& doc) {
        return dynamic_cast<CZwFaShengEView*>(doc.GetViews().front());
    }
    // The shown cells of every row joined by "|", rows by ";".
    static QString Rows(const CZwFaShengEDoc& doc) {
        QStringList rows;
        for (int r = 0; r < doc.GetRowCount(); ++r) {
            QStringList cells;
            // Only the shown columns are joined. The row goes on with the extra cells, which Extra
            // reads.
            for (int p = 0; p < doc.m_nShownColumns; ++p) cells << doc.m_rows[r].GetAt(p);
            rows << cells.join(u'|');
        }
        return rows.join(u';');
    }
    // The extra cells start right after the shown columns, so their place moves with the form: at
    // cell 4 in form 0 and at cell 15 in form 9.
    static QString Extra(const CZwFaShengEDoc& doc, int row) {
        QStringList cells;
        for (int k = 0; k < CZwFaShengEDoc::kExtraCells; ++k)
            cells << doc.m_rows[row].GetAt(doc.m_nShownColumns + k);
        return cells.join(u'|');
    }
    static void Year(CZwFaShengEDoc& doc, bool turnover) {
        doc.m_startDate = QStringLiteral("20070101");
        doc.m_endDate = QStringLiteral("20071231");
        doc.m_withTurnover = turnover;
    }
};

TEST_F(BalancesTable, BalanceTableRowsCarryTheSignedAmountsAndTotalThem) {
    Account("1001", "现金");
    Account("1002", "银行存款");
    Account("2121", "应付账款");
    Line("20070101", "", "1001", 1, 100, 5);  // only an opening row; its NU is not a quantity
    Line("20070101", "", "2121", -1, 30);
    CZwFaShengEDoc* doc = Open([](CZwFaShengEDoc& d) { Year(d, false); });
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FormNumber(), 0);
    // Code, name, closing direction, closing balance; an account at zero keeps empty cells.
    EXPECT_EQ(Rows(*doc), "1001|现金|借|100;1002|银行存款||;2121|应付账款|贷|30");
    // The first extra cell is empty because this form shows the name in a column. Then come the
    // opening and closing amounts, signed with credit negative, and the two quantities.
    EXPECT_EQ(Extra(*doc, 2), "|-30.00|-30.00|0.0000|0.0000");
    // The closing total is summed from the signed cells: 100 debit and 30 credit are 70 debit.
    CZwFaShengEView* view = View(*doc);
    FormDC dc;
    // The totals are computed first and turned into texts afterwards. The direction in cell 2
    // comes from the sign of the sum, and cell 3 shows the amount without a sign.
    const QStringList totals = view->TotalRowTexts(view->ComputeTotals(dc));
    EXPECT_EQ(totals[2], "借");
    EXPECT_EQ(totals[3], "70");
}

// The form number follows the kinds of the accounts that are left, so dropping or restoring one
// account can change the columns. Rates are amount divided by quantity: 827 / 100 = 8.27.
TEST_F(BalancesTable, ForeignCurrencyTurnoverTableAndTheFormFollowingTheAccounts) {
    CQvMainFrm* main = ShowMainFrame(app);
    Account("1002", "银行存款");
    Account("1002-01", "美元户", "2");
    Account("1002-02", "库存", "1");
    Account("1002-03", "其他");
    Account("1002-04", "欧元户", "2");
    Line("20070101", "", "1002-01", 1, 827, 100);
    Line("20070305", "0001", "1002-01", -1, 413.5, 50);
    Line("20070306", "0002", "1002-03", 1, 1000, 3);
    Line("20070101", "", "1002-04", -1, 50, -10);  // a negative rate shows empty
    CZwFaShengEDoc* doc = Open([](CZwFaShengEDoc& d) {
        Year(d, true);
        d.m_accountCode = QStringLiteral("1002");
        d.m_dropZeroBalance = 1;
    });
    ASSERT_NE(doc, nullptr);
    // 1002-02 (quantities) has no balance and is dropped: currency accounts, with turnover.
    EXPECT_EQ(doc->FormNumber(), 9);
    // One code column, four for the opening balance, three each for debit and credit, and four for
    // the closing balance make 15.
    EXPECT_EQ(doc->m_nShownColumns, 15);  // the name column is hidden
    QStringList heads;
    for (const FormHeadCellRecord& cell : doc->m_structure.m_headCells) heads << cell.sWords;
    EXPECT_TRUE(heads.contains("外币"));
    EXPECT_TRUE(heads.contains("汇率"));
    EXPECT_TRUE(heads.contains("账    户"));
    // The code cell keeps the code (navigation reads it); the name rides in extra cell 0. An
    // FZ 0 account shows no quantity although its lines carry one.
    EXPECT_EQ(Rows(*doc),
              "1002-01|借|100|8.27|827||||50|8.27|413.5|借|50|8.27|413.5;"
              "1002-03|||||||1000||||借|||1000;"
              "1002-04|贷|-10||50|||||||贷|-10||50");
    // The name, then the opening and closing amounts 827 and 413.50, then the opening and closing
    // quantities 100 and 50.
    EXPECT_EQ(Extra(*doc, 0), "美元户|827.00|413.50|100.0000|50.0000");
    QWidget* window = doc->GetViews().front()->window();
    window->resize(1200, 500);
    ExpectScreenshot(window, QStringLiteral("balances-table-form-9"));

    // Without the drop option the quantity account returns and the form with it.
    ASSERT_TRUE(ChooseContextCommand(View(*doc), books::ID_DROP_ZERO_BALANCE));
    EXPECT_EQ(doc->FormNumber(), 13);
    heads.clear();
    for (const FormHeadCellRecord& cell : doc->m_structure.m_headCells) heads << cell.sWords;
    EXPECT_TRUE(heads.contains("数量或外币"));
    EXPECT_EQ(doc->GetRowCount(), 4);

    // The parameters go under form 0 whatever form is shown.
    ASSERT_TRUE(PressCommand(main, ID_FILE_CLOSE));
    CTextArray saved;
    ReadFormParams(106, 0, saved);
    EXPECT_EQ(saved.Texts(),
              QStringList({"20070101", "20071231", "1002", "1", "0", "1", "1", "0", "1"}));
    // The array still holds the nine values read above, so finding it empty also shows that
    // reading replaces its content.
    ReadFormParams(106, 13, saved);
    EXPECT_TRUE(saved.IsEmpty());
}

// Balances add up through the levels: 1002-01 is 60 - 200 = -140, shown as credit 140, and with
// the 40 of 1002-02 the parent 1002 comes to credit 100.
TEST_F(BalancesTable, AllLevelsAndDrillingIntoSubAccountsAndBack) {
    Account("1001", "现金");
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-01-01", "活期");
    Account("1002-02", "建行");
    Line("20070101", "", "1002-01-01", 1, 60);
    Line("20070101", "", "1002-02", 1, 40);
    Line("20070102", "", "1002-01", -1, 200);
    ShowMainFrame(app);  // the window opens in the program's window, where a person clicks it
    CZwFaShengEDoc* doc = Open([](CZwFaShengEDoc& d) {
        Year(d, false);
        d.m_levelMode = QStringLiteral("0");
    });
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Rows(*doc),
              "1001|现金||;1002|银行存款|贷|100;1002-01|  工行|贷|140;"
              "1002-01-01|    活期|借|60;1002-02|  建行|借|40");

    CZwFaShengEView* view = View(*doc);
    // Leaves the all-levels listing for one level, which brings the five rows down to the two top
    // accounts. Drilling down below starts from here.
    ASSERT_TRUE(ChooseContextCommand(view, books::ID_NEXT_LEVEL));
    EXPECT_EQ(doc->GetRowCount(), 2);
    // On 1001 there is nothing below; on 1002 the sub-accounts open from row 0; at the top
    // there is no way back.
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LIST_UP).enabled);
    ASSERT_TRUE(ClickFormCell(*view, 1, 0));
    ASSERT_TRUE(ReadContextMenuItem(view, ui::ID_LIST_DOWN).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_DOWN));
    EXPECT_EQ(doc->m_accountCode, "1002");
    EXPECT_EQ(doc->m_accountName, "银行存款");
    // Listed one level at a time the names lose their indent, while 1002-01 still includes the 60
    // posted below it.
    EXPECT_EQ(Rows(*doc), "1002-01|工行|贷|140;1002-02|建行|借|40");
    EXPECT_EQ(view->CurrentRow(), 0);
    EXPECT_TRUE(ReadContextMenuItem(view, ui::ID_LIST_UP).enabled);
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_LIST_UP));
    EXPECT_EQ(doc->m_accountCode, "");
    // Going back puts the cursor on 1002, the account that was opened, not on the first row.
    EXPECT_EQ(view->CurrentRow(), 1);
}

TEST_F(BalancesTable, ContextMenuListsItsItemsAndItsOptionsCheckAndSwitch) {
    Account("1001", "现金");
    Line("20070101", "", "1001", 1, 60);
    CZwFaShengEDoc* doc = Open([](CZwFaShengEDoc& d) { Year(d, false); });
    ASSERT_NE(doc, nullptr);
    CZwFaShengEView* view = View(*doc);
    // The menu a right click opens: each item as text, "-" for a separator, "[x]" before a
    // checkable one.
    QStringList items;
    // Stays 0 when the item is not in the menu, so the check of the command id fails instead of
    // indexing with -1.
    int drillDown = 0;
    ASSERT_TRUE(WithContextMenu(view, {}, [&](QMenu* menu) {
        for (const QAction* action : menu->actions())
            items << (action->isSeparator()   ? QStringLiteral("-")
                      : action->isCheckable() ? QStringLiteral("[x]") + action->text()
                                              : action->text());
        // Every action adds exactly one text, separators included, so a position in items is also
        // a position in the menu's actions.
        const int at = int(items.indexOf(QStringLiteral("子目余额")));
        if (at >= 0) drillDown = menu->actions()[at]->data().toInt();
        menu->close();
    }));
    // The table's own items come after the list's printing items, its 刷新 before 全选.
    EXPECT_EQ(items, QStringList({"[x]打印奇数页",
                                  "[x]打印偶数页",
                                  "-",
                                  "子目余额",
                                  "后退",
                                  "-",
                                  "[x]下级同级账户",
                                  "[x]所有下级账户",
                                  "-",
                                  "[x]包含未核凭证",
                                  "[x]去掉余额平的账户",
                                  "[x]去掉零发生额的账户",
                                  "-",
                                  "剪切(&T)\tCtrl+X",
                                  "复制(&C)\tCtrl+C",
                                  "粘贴(&P)\tCtrl+V",
                                  "在多个单元格内粘贴(&B)\tCtrl+B",
                                  "将此单元格内容在整栏粘贴\tCtrl+L",
                                  "在当前行处加一空行\tShift+Enter",
                                  "在当前行后加一空行\tCtrl+Enter",
                                  "删除(D)\tDelete",
                                  "刷新",
                                  "全选(&L)\tCtrl+A",
                                  "-",
                                  "查找(&F)...\tCtrl+F",
                                  "查找下一个(&I)\tF3",
                                  "替换(&E)\tCtrl+H"}));
    EXPECT_EQ(drillDown, ui::ID_LIST_DOWN);

    // Takes the check mark from the menu itself, so that it can be compared with the document's
    // flag before and after each switch.
    const auto checked = [view](int id) { return ReadContextMenuItem(view, id).checked; };
    struct Case {
        int id;
        int CZwFaShengEDoc::*flag;
    };
    for (const Case& c :
         {Case{books::ID_UNREVIEWED, &CZwFaShengEDoc::m_withUnreviewed},
          Case{books::ID_DROP_ZERO_BALANCE, &CZwFaShengEDoc::m_dropZeroBalance},
          Case{books::ID_DROP_ZERO_TURNOVER, &CZwFaShengEDoc::m_dropZeroTurnover}}) {
        SCOPED_TRACE(c.id);
        // The starting value is read, not assumed: each option is switched from whatever it is and
        // then back, so the cases do not affect one another.
        const int before = doc->*c.flag;
        EXPECT_EQ(checked(c.id), before != 0);
        ASSERT_TRUE(ChooseContextCommand(view, c.id));
        EXPECT_EQ(doc->*c.flag, before ? 0 : 1);
        EXPECT_EQ(checked(c.id), before == 0);
        ASSERT_TRUE(ChooseContextCommand(view, c.id));
        EXPECT_EQ(doc->*c.flag, before);
    }
}

TEST_F(BalancesTable, ParametersOfAnEarlierYearKeepTheirMonthsAndDays) {
    Account("1001", "现金");
    Account("1001-01", "人民币");
    // Saved as if in 2006, while the ledger's year is 2007. Only the year is replaced: 20060415
    // becomes 20070415.
    WriteFormParams(106, 0,
                    CTextArray({"20060301", "20060415", "1001", "0", "1", "1", "0", "0", "1"}));
    // Accepts without touching the document, so the values checked below are those restored from
    // the saved parameters.
    CZwFaShengEDoc::SetQueryDialog([](CZwFaShengEDoc&) { return true; });
    CZwFaShengEDoc* doc = dynamic_cast<CZwFaShengEDoc*>(Ledger().OpenForm(106, 0, CTextArray()));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_startDate, "20070301");
    EXPECT_EQ(doc->m_endDate, "20070415");
    EXPECT_EQ(doc->m_accountCode, "1001");
    EXPECT_EQ(doc->m_withUnreviewed, 1);
    EXPECT_EQ(doc->m_withTurnover, 1);
}

// A failing computed column must cost only its own cells. Each failure is checked in two steps:
// the failed refresh tells its reason once and keeps the rows it had read, and the next refresh
// computes everything again from the ledger.
TEST_F(BalancesTable, AComputedColumnThatFailsLeavesItsCellsEmptyAfterGivingItsReadsBack) {
    // The table's layout carries a column of its user's: 1001's balance at the end of December
    // plus a function that fails as the engine does while `faulty` is set, or answers 0.
    const platform::db::DbException engineFault(QStringLiteral("disk I/O error"), QString(),
                                                SQLITE_IOERR);
    bool faulty = false;
    // Registered under this test's address, by which the function is removed again at the end. The
    // function refers to the local `faulty`, so setting that variable changes its next answer.
    RegisterFetchFunctions(
        this, {u"faulty"},
        [&](CFetchContext&, const QString&, const QString&, QString& result, int& type) {
            if (faulty) throw engineFault;
            result = QStringLiteral("0");
            type = CCaculate::kNumber;
            return 1;
        });
    Account("1001", "现金");
    Line("20070101", "", "1001", 1, 800);
    CZwFaShengEDoc* doc = Open([](CZwFaShengEDoc& d) { Year(d, false); });
    ASSERT_NE(doc, nullptr);
    FormColumnRecord checked;
    // The formula reads 1001's balance and adds faulty(), so a working run gives 800 + 0 = 800.
    checked.Set(100, 1010, 0, 2,
                QStringLiteral("核对/NUMBER/RIGHT/12/0/yjm(1001,12,zw())+faulty()"));
    doc->m_structure.m_columns.Add(checked);
    // The layout is saved and the table closed and opened again, so the new column is the one
    // loaded from the ledger, as a user would have it.
    doc->m_structure.SaveColumns();
    doc->OnCloseDocument();
    doc = Open([](CZwFaShengEDoc& d) { Year(d, false); });
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Rows(*doc), "1001|现金|借|800|800");
    CZwFaShengEView* view = View(*doc);
    ShowActive(view->window());

    // Another program posts 1000 on 1001 while the message is up: no read of the failed run
    // holds it back.
    OtherProgram other(YearPath());
    const char* save =
        "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
        "Values('20070715','0099',1,'','1001',1,1000,0,'4','07','101','0','1')";
    const auto refresh = [&] { EXPECT_TRUE(ChooseContextCommand(view, ui::ID_REFRESH)); };
    struct Failure {
        const char* name;
        bool memory;  // the run's memory refused; else the engine's fault
        QString told;
    };
    const Failure failures[] = {
        {"the run's memory refused", true, MemoryRefusedTold()},
        {"the engine's fault", false, EngineFaultTold(engineFault)},
    };
    // Would report an exception that escaped the command, so a failure told by this route does not
    // pass unnoticed.
    ProgramLastResort lastResort;
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Takes away the 1000 the previous round posted, so each round starts from a balance of
        // 800. In the first round there is nothing to delete.
        Db().Execute(QStringLiteral("Delete From P0 Where CER='0099'"));
        // Set up before the refresh, because the save has to run while the message is up, after
        // the run has failed and before the command returns.
        messages.Answer(IDOK, [&] { EXPECT_EQ(other.Execute(save), SQLITE_OK); });
        if (failure.memory) {
            // Memory is refused only inside this block; the refresh further down must be able to
            // succeed. The count shows that the refusal was really met.
            RefusedMappings refused;
            refresh();
            EXPECT_GT(refused.Count(), 0);
        } else {
            faulty = true;
            refresh();
            // Cleared at once, so that the second refresh finds a working function.
            faulty = false;
        }
        EXPECT_EQ(messages.Texts(), QStringList{failure.told});
        // No answer is left waiting, so the message did appear and the save in its callback did
        // run.
        EXPECT_EQ(messages.Pending(), 0);
        // Emptied here so that the check after the second refresh sees only messages of that
        // refresh.
        messages.Clear();
        // The rows as they were read before the save, the computed cells empty.
        EXPECT_EQ(Rows(*doc), "1001|现金|借|800|");

        // Now the other program's row is read: 800 + 1000 = 1800, in the balance and in the
        // computed column alike.
        refresh();
        EXPECT_EQ(Rows(*doc), "1001|现金|借|1800|1800");
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
    // The function refers to locals of this test, so it must not stay registered after them.
    UnregisterFetchFunctions(this);
}

// Drives the query dialog itself by control id, on a chart where 1002 has a sub-account and 1001
// has none, which decides the codes it accepts. Make shows it without a modal loop, so a test can
// press buttons one by one and read the result and the members after OK.
class BalanceQueryDialog : public BalancesTable {
protected:
    void SetUp() override {
        BalancesTable::SetUp();
        Account("1001", "现金");
        Account("1002", "银行存款");
        Account("1002-01", "工行");
    }
    // Starts from March 2007, the whole chart and one level. The refusal cases build on these
    // dates: an end day of 31 stops being valid once the end month is April.
    std::unique_ptr<CBalanceQueryDlg> Make(int module = 1, int balanceTable = 0) {
        auto dialog = std::make_unique<CBalanceQueryDlg>(
            module, Db(), QStringLiteral("20070301"), QStringLiteral("20070331"), QString(),
            QStringLiteral("1"), 1, 1, 0, 1, balanceTable);
        ShowActive(dialog.get());
        return dialog;
    }
    static void SetText(CBalanceQueryDlg& dialog, int id, const QString& text) {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
};

TEST_F(BalanceQueryDialog, ShowsTheOptionsOfItsLedger) {
    auto dialog = Make();
    EXPECT_EQ(dialog->GetDlgItemAs<QLabel>(CBalanceQueryDlg::kYear)->text(), "2007");
    EXPECT_TRUE(dialog->GetDlgItem(CBalanceQueryDlg::kIncludeUnreviewed)->isVisible());
    EXPECT_FALSE(dialog->GetDlgItem(CBalanceQueryDlg::kOwnSide)->isVisible());
    EXPECT_FALSE(dialog->GetDlgItem(CBalanceQueryDlg::kOtherSide)->isVisible());
    ExpectScreenshot(dialog.get(), QStringLiteral("balance-query-870"));
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->m_startDate, "20070301");
    EXPECT_EQ(dialog->m_accountCode, "");  // the whole chart
    EXPECT_EQ(dialog->m_levelText, "1");

    // "浏览..." takes the account the account dialog gives.
    auto browsing = Make();
    // Stands in for the account dialog. It gives 1002 only when asked for module 1, so the text
    // checked below also shows that the dialog passes its own module on.
    GetAccountDialogs().choose = [](int module, platform::db::Database*, int, QString& code,
                                    QWidget*, StartCode) {
        code = module == 1 ? QStringLiteral("1002") : QString();
        return true;
    };
    ClickButton(browsing.get(), CBalanceQueryDlg::kAllLevels);
    ClickButton(browsing.get(), CBalanceQueryDlg::kBrowse);
    EXPECT_EQ(browsing->GetDlgItemAs<QLineEdit>(CBalanceQueryDlg::kCode)->text(), "1002");
    // After browsing the focus is back in the code field, ready for typing.
    EXPECT_EQ(QApplication::focusWidget(), browsing->GetDlgItem(CBalanceQueryDlg::kCode));
    ClickButton(browsing.get(), IDOK);
    EXPECT_EQ(browsing->m_accountCode, "1002");
    EXPECT_EQ(browsing->m_levelText, "0");
    EXPECT_EQ(dialog->m_includeFlag, 1);

    // The single-entry ledger's chart XM: its side options, the other side as the include flag.
    Db().Execute(
        QStringLiteral("CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),"
                       "FZ CHAR(1),FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG)"));
    Db().Execute(QStringLiteral("Insert Into XM(KNO,NA,CLAS) Values('1','甲',1)"));
    auto single = Make(0);
    EXPECT_FALSE(single->GetDlgItem(CBalanceQueryDlg::kIncludeUnreviewed)->isVisible());
    EXPECT_TRUE(single->GetDlgItem(CBalanceQueryDlg::kOwnSide)->isVisible());
    // The option was on, as the include flag came in as 1, so the click clears it and the flag
    // leaves as 0. The own side is not touched and stays 1.
    ClickButton(single.get(), CBalanceQueryDlg::kOtherSide);
    ClickButton(single.get(), IDOK);
    EXPECT_EQ(single->m_includeFlag, 0);
    EXPECT_EQ(single->m_ownSideFlag, 1);
}

TEST_F(BalanceQueryDialog, BrowsingOpensTheAccountDialogOfTheChart) {
    // Puts the real account dialog behind the browse button; TearDown takes it out again.
    InstallLedgerDialogs();
    auto dialog = Make();
    // The account dialog lists the top level; its open button takes the first account.
    WithModalDialog([&] { ClickButton(dialog.get(), CBalanceQueryDlg::kBrowse); },
                    [](QWidget* chooser) {
                        ASSERT_NE(dynamic_cast<CAccountDlg*>(chooser), nullptr);
                        ClickButton(chooser, CAccountDlg::kOpen);
                    });
    // 1001 has no sub-accounts and would be refused on OK. Browsing only fills the field; the
    // check comes with OK.
    EXPECT_EQ(dialog->GetDlgItemAs<QLineEdit>(CBalanceQueryDlg::kCode)->text(), "1001");
    // Cancelled, it leaves the code as it was.
    WithModalDialog([&] { ClickButton(dialog.get(), CBalanceQueryDlg::kBrowse); },
                    [](QWidget* chooser) { ClickButton(chooser, CAccountDlg::kClose); });
    EXPECT_EQ(dialog->GetDlgItemAs<QLineEdit>(CBalanceQueryDlg::kCode)->text(), "1001");
}

TEST_F(BalanceQueryDialog, TheBalanceTableTakesTheEndDateAlone) {
    auto dialog = Make();
    EXPECT_TRUE(dialog->GetDlgItemAs<QCheckBox>(CBalanceQueryDlg::kDropZeroTurnover)->isChecked());
    ClickButton(dialog.get(), CBalanceQueryDlg::kBalanceTable);
    EXPECT_FALSE(dialog->GetDlgItem(CBalanceQueryDlg::kStartYear)->isEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(CBalanceQueryDlg::kDropZeroTurnover)->isEnabled());
    EXPECT_FALSE(dialog->GetDlgItemAs<QCheckBox>(CBalanceQueryDlg::kDropZeroTurnover)->isChecked());
    // A start year of 1989 is refused when a period is asked for. Here the start is disabled and
    // not looked at: both dates become the end date, 20070320.
    SetText(*dialog, CBalanceQueryDlg::kStartYear, QStringLiteral("1989"));
    SetText(*dialog, CBalanceQueryDlg::kEndDay, QStringLiteral("20"));
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->m_startDate, "20070320");
    EXPECT_EQ(dialog->m_endDate, "20070320");
    EXPECT_EQ(dialog->m_balanceTable, 1);
    EXPECT_EQ(dialog->m_dropZeroTurnover, 0);
}

// Each case spoils one field of a valid dialog and expects exactly one message. The focus need not
// go to the field that was changed: a wrong end month shows in the end day, and faults of the
// period as a whole lead to the start year.
TEST_F(BalanceQueryDialog, RefusalsKeepTheDialogOpenOnTheField) {
    const struct {
        int id;
        const char* text;
        const char* message;
        int focus;
    } cases[] = {
        {CBalanceQueryDlg::kStartYear, "1989", "起始年度不合理，请重输！",
         CBalanceQueryDlg::kStartYear},
        {CBalanceQueryDlg::kStartMonth, "13", "起始月份不合理，请重输！",
         CBalanceQueryDlg::kStartMonth},
        {CBalanceQueryDlg::kEndMonth, "04", "终止日不合理，请重输！", CBalanceQueryDlg::kEndDay},
        {CBalanceQueryDlg::kEndYear, "2008", "输入时间已不在当前会计年度内，请重输！",
         CBalanceQueryDlg::kStartYear},
        {CBalanceQueryDlg::kStartMonth, "04", "起始时间大于终止时间，请重输！",
         CBalanceQueryDlg::kStartYear},
        {CBalanceQueryDlg::kCode, "1001", "科目“1001”不存在或没有子科目，请重输！",
         CBalanceQueryDlg::kCode},
        {CBalanceQueryDlg::kCode, "9", "科目“9”不存在或没有子科目，请重输！",
         CBalanceQueryDlg::kCode},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so that the spoilt field of one does not reach the next.
        auto dialog = Make();
        messages.Clear();
        // The start becomes 20070201, valid and before April, so the only fault left is the end
        // date, April 31.
        if (c.id == CBalanceQueryDlg::kEndMonth)
            SetText(*dialog, CBalanceQueryDlg::kStartMonth, "02");
        SetText(*dialog, c.id, QString::fromUtf8(c.text));
        ClickButton(dialog.get(), IDOK);
        EXPECT_TRUE(dialog->isVisible()) << c.message;
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(c.focus)) << c.message;
    }
    // A code with sub-accounts is accepted.
    auto dialog = Make();
    // Accepted because 1002-01 lies below it; 1001 exists too but was refused for having nothing
    // below.
    SetText(*dialog, CBalanceQueryDlg::kCode, QStringLiteral("1002"));
    ClickButton(dialog.get(), IDOK);
    EXPECT_EQ(dialog->m_accountCode, "1002");
}

TEST_F(BalanceQueryDialog, WithoutAChartTheTableDoesNotOpen) {
    // SetUp has filled the chart, so it is emptied again here.
    Db().Execute(QStringLiteral("Delete From SUBT"));
    CBalanceQueryDlg dialog(1, Db(), QStringLiteral("20070301"), QStringLiteral("20070331"),
                            QString(), QStringLiteral("1"), 0, 0, 0, 0, 1);
    // Nothing here presses a button: without accounts DoModal gives its message and returns as
    // cancelled by itself.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(messages.Texts(), QStringList{"本年度尚未建立会计科目"});
}

}  // namespace
