// The ledger record search: the select and condition texts of the conditions, dialog 871 driven
// by control id, and template 107 with its rows, total row, refresh and voucher lookup.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "books/search/MarkyDoc.h"
#include "books/search/MarkyView.h"
#include "books/search/RecordSearchDlg.h"
#include "platform/app/MessageCodes.h"
#include "tests/forms/support/FormCells.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Replaces the chart and the entries of the ledger fixture with three accounts and six lines
// chosen to sit on the edges of the search: amounts at and just beyond 100 and 200, memos that
// differ in case or hold a quote, both sides, and one unposted line. Tests search them directly
// through Found, through the dialog, or through the form.
class RecordSearch : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InstallRecordSearch();
        // Both tables are emptied so that the exact finds below depend on nothing but the lines
        // written here.
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Db().Execute(QStringLiteral("Delete From P0"));
        for (const auto& [code, name] : {std::pair{"1001", "现金"}, std::pair{"1002", "银行存款"},
                                         std::pair{"1002-01", "工行"}})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,"
                                        "K1,DW) Values('%1','%2',1,'0','0','','0',0,0,'','','')")
                             .arg(QLatin1String(code), QString::fromUtf8(name)));
        Line("20070305", "0001", "1001", 1, 100, "abc");
        Line("20070306", "0002", "1001", -1, 150, "ABC");
        Line("20070415", "0001", "1002-01", -1, 200, "it's");
        // The amount lies 0.004 above 200, far more than the search's tolerance, so a range ending
        // at 200 must leave it out.
        Line("20070416", "0002", "1001", 1, 200.004, "abcd");
        Line("20070417", "0003", "1001", 1, 99, "abc", "0");  // not reviewed
        Line("20070601", "0001", "1001", -1, 100, "abc");
    }
    void TearDown() override {
        // The query dialog is set on the class, not on one document, so a replacement left in
        // place would reach the tests that follow.
        CMarkyDoc::SetQueryDialog({});
        LedgerFixture::TearDown();
    }
    void Line(const char* date, const char* cer, const char* code, int f, double my,
              const char* memo, const char* mk = "4") {
        const QString t = QString::fromLatin1(date);
        // The first arg call fills %1 to %4, and each later call takes the lowest markers left, so
        // the order of the calls must follow the numbering. The statement is plain text, which is
        // why the memo's quotes are doubled: it's is written as it''s. TT is cut from the date, 03
        // from 20070305.
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('%1','%2',1,'%3','%4',%5,%6,0,'%7','%8','101','0',"
                                    "'0')")
                         .arg(t, QLatin1String(cer),
                              QString::fromUtf8(memo).replace(u'\'', QStringLiteral("''")),
                              QLatin1String(code))
                         .arg(f)
                         .arg(my)
                         .arg(QLatin1String(mk), t.mid(4, 2)));
    }
    // The vouchers a search finds: "month/number" per line, the total row as its memo and side.
    QString Found(const SearchConditions& c) {
        // An empty voucher number marks the total row. Only the ends of its memo are trimmed, so
        // the spaces inside 合      计 stay in the expected texts.
        QStringList found;
        SearchResultRowArray rows;
        QuerySearchRows(c.SearchSql(), rows, Db(), QStringLiteral("Subt"));
        for (int i = 0; i < rows.GetSize(); ++i)
            found
                << (rows[i].voucherNumber.isEmpty()
                        ? QStringLiteral("%1 %2").arg(rows[i].memo.trimmed()).arg(rows[i].direction)
                        : rows[i].month + u'/' + rows[i].voucherNumber);
        return found.join(u' ');
    }
};

TEST_F(RecordSearch, ConditionsBecomeTheSelectAndItsSummary) {
    SearchConditions c;
    c.year = QStringLiteral("2007");
    c.firstAmount = QStringLiteral("100");
    c.secondAmount = QStringLiteral("200");
    // Both bounds are inclusive, and the small margin keeps a rounding error in a double from
    // dropping a line of exactly 100 or 200.
    EXPECT_TRUE(c.CountSql().endsWith(" And MY-100.00>=-0.000001 And MY-200.00<=0.000001"));
    // The total row nets the sides: 100 - 150 - 200 - 100 = -350, hence direction -1.
    EXPECT_EQ(Found(c), "03/0001 03/0002 04/0001 06/0001 合      计 -1");
    c.secondAmount.clear();
    // Without a second amount the search asks for one amount, within a tolerance, instead of a
    // range.
    EXPECT_EQ(c.CountSql(),
              "Select Count(*) From P0 Where Val(TT)>=1 And Val(TT)<=12 And Mk='4' And "
              "abs(MY-100.00)<0.00001");
    // The debit of 100 and the credit of 100 cancel out, which gives the total row direction 0.
    EXPECT_EQ(Found(c), "03/0001 06/0001 合      计 0");
    c.secondAmount = QStringLiteral("100.00");
    // 100 and 100.00 are equal as amounts though not as texts, so the range shrinks to the test
    // for a single amount.
    EXPECT_EQ(c.CountSql().count(QStringLiteral("abs(MY-100.00)")), 1);
    c.firstAmount = QStringLiteral("300");
    c.secondAmount = QStringLiteral("0");
    // A second amount of 0 is a real bound, unlike an empty one: nothing is both at least 300 and
    // at most 0. An empty find has no total row either.
    EXPECT_EQ(Found(c), "");

    // The memo is case-sensitive and reaches the select with its quote doubled; unreviewed
    // lines are never found.
    SearchConditions memo;
    memo.memo = QStringLiteral("abc");
    // The memo matches as a part, so abcd is found while ABC is not. The net of 100 + 200.004 -
    // 100 is positive, hence direction 1.
    EXPECT_EQ(Found(memo), "03/0001 04/0002 06/0001 合      计 1");
    memo.memo = QStringLiteral("it's");
    // One line found stands alone, without a total row.
    EXPECT_EQ(Found(memo), "04/0001");

    SearchConditions text;
    text.year = QStringLiteral("2007");
    text.accountCode = QStringLiteral("1001");
    text.firstMonth = 3;
    text.lastMonth = 5;
    text.firstAmount = QStringLiteral("100");
    text.side = 2;
    text.memo = QStringLiteral("abc");
    // The account appears by its name from the chart, not by its code, and side 2 reads as credit.
    EXPECT_EQ(text.ConditionText(Db()),
              "账户：现金  2007 年 3 月 至 5 月 限制金额 = 100.00(贷方) 摘要包含“abc”");
    text.lastMonth = 3;
    text.firstAmount = QStringLiteral("1");
    text.secondAmount = QStringLiteral("2");
    text.side = 3;
    text.memo.clear();
    text.accountCode.clear();
    // Equal months shrink to one, side 3 adds no word about the side, and the two leading spaces
    // remain when no account is given.
    EXPECT_EQ(text.ConditionText(Db()), "  2007 年 3 月 金额在[1.00 ～ 2.00]内");
    text.generalLedger = false;
    // Clearing generalLedger turns the same conditions to table PX.
    EXPECT_TRUE(text.SearchSql().startsWith("Select T,CER,KNO,MRY,F,MY  From PX Where"));
    EXPECT_TRUE(text.SearchSql().endsWith(" Order By T,KNO,RN"));
}

TEST_F(RecordSearch, TheSingleEntryLedgerFindsOnlyTheUnitsOwnPostedRows) {
    Db().Execute(
        QStringLiteral("CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),"
                       "KNO CHAR(25),F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),"
                       "OPNO CHAR(3))"));
    for (const char* row : {"'20070301','0',2,'房租','1001',1,10,0,'4','03','101'",
                            "'20070301','1',1,'房租','1001',1,20,0,'0','03','101'",
                            "'20070302','2',1,'房租','1001',-1,30,0,'4','03','101'"})
        Db().Execute(QStringLiteral("Insert Into PX Values(%1)").arg(QString::fromUtf8(row)));
    SearchConditions c;
    c.generalLedger = false;
    c.memo = QStringLiteral("房租");
    SearchResultRowArray rows;
    QuerySearchRows(c.SearchSql(), rows, Db(), QStringLiteral("Subt"));
    // The posted lines of 10 and 30 and their total make three rows. The net of -20 is split into
    // direction -1 and the positive amount 20.
    ASSERT_EQ(rows.GetSize(), 3);
    EXPECT_EQ(rows[0].amount, 10);
    EXPECT_EQ(rows[1].amount, 30);
    EXPECT_EQ(rows[2].direction, -1);
    EXPECT_EQ(rows[2].amount, 20);
}

TEST_F(RecordSearch, DialogChecksInOrderAndSwitchesTheSort) {
    CTextArray params({"", "", "", "", "2007", "01", "12", "0", "3"});
    CRecordSearchDlg dialog(params, 1, Db());
    ShowActive(&dialog);
    // With no condition entered there is nothing to search for, and sorting by account waits for a
    // code.
    EXPECT_FALSE(dialog.GetDlgItem(CRecordSearchDlg::kOpen)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CRecordSearchDlg::kByAccount)->isEnabled());
    TypeInto(&dialog, CRecordSearchDlg::kCode, QStringLiteral("1002"));
    EXPECT_TRUE(dialog.GetDlgItem(CRecordSearchDlg::kOpen)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItemAs<QRadioButton>(CRecordSearchDlg::kByAccount)->isChecked());
    // The code is cleared by a key press, as a user would do it, and the sort must then fall back
    // to the date.
    dialog.GetDlgItemAs<QLineEdit>(CRecordSearchDlg::kCode)->selectAll();
    QTest::keyClick(dialog.GetDlgItem(CRecordSearchDlg::kCode), Qt::Key_Backspace);
    EXPECT_TRUE(dialog.GetDlgItemAs<QRadioButton>(CRecordSearchDlg::kByDate)->isChecked());
    ExpectScreenshot(&dialog, QStringLiteral("record-search-871"));

    // The steps build on each other: values stay in the dialog, so each wrong entry is reached
    // only after the earlier fields are in order. A step without a message just corrects a field;
    // one with a message presses the open button and expects a refusal. The last passes the field
    // checks and fails because no line has zz in its memo.
    const struct {
        int id;
        const char* text;
        const char* message;
    } steps[] = {
        {CRecordSearchDlg::kCode, "9", "给定的科代码不存在，请重输!"},
        {CRecordSearchDlg::kCode, "1001", nullptr},
        {CRecordSearchDlg::kFirstAmount, "1-2", "非法的金额，请重输!"},
        {CRecordSearchDlg::kFirstAmount, "300", nullptr},
        {CRecordSearchDlg::kSecondAmount, "200", "后一个金额应不小于前一个金额"},
        // A second amount of 0 still bounds the range: 300 to 0 would find nothing.
        {CRecordSearchDlg::kSecondAmount, "0", "后一个金额应不小于前一个金额"},
        {CRecordSearchDlg::kSecondAmount, "", nullptr},
        {CRecordSearchDlg::kFirstMonth, "13", "起始月份不合理，请重输!"},
        {CRecordSearchDlg::kFirstMonth, "05", nullptr},
        {CRecordSearchDlg::kLastMonth, "04", "终止月份不合理，请重输!"},
        {CRecordSearchDlg::kLastMonth, "06", nullptr},
        {CRecordSearchDlg::kMemo, "zz", "没有满足条件的记录"},
    };
    for (const auto& step : steps) {
        dialog.GetDlgItemAs<QLineEdit>(step.id)->setText(QString::fromUtf8(step.text));
        if (!step.message) continue;
        // Clearing first means that the list compared below holds this step's message alone.
        messages.Clear();
        ClickButton(&dialog, CRecordSearchDlg::kOpen);
        EXPECT_TRUE(dialog.isVisible()) << step.message;
        ASSERT_EQ(messages.Texts(), QStringList{QString::fromUtf8(step.message)});
        EXPECT_EQ(messages.Shown().front().caption, "Qelmar软件");
        // The focus must land on the field at fault, ready for correction.
        EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(step.id)) << step.message;
    }
    // Amount 100 alone on the credit side of 1001 from May finds June's line.
    dialog.GetDlgItemAs<QLineEdit>(CRecordSearchDlg::kMemo)->setText(QStringLiteral("ab"));
    // The second amount is still empty and the months still run from 05 to 06, so March's debit of
    // 100 stays out.
    dialog.GetDlgItemAs<QLineEdit>(CRecordSearchDlg::kFirstAmount)->setText("100");
    ClickButton(&dialog, CRecordSearchDlg::kCredit);
    messages.Clear();
    ClickButton(&dialog, CRecordSearchDlg::kOpen);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'/').toStdString();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.Conditions().memo, "ab");
    EXPECT_EQ(Found(dialog.Conditions()), "06/0001");
}

TEST_F(RecordSearch, TheFormListsTheLinesRefreshesAndOpensTheirVoucher) {
    // Stands in for the dialog: it fills in the condition text and the select, and returns true as
    // if the user had confirmed.
    CMarkyDoc::SetQueryDialog([](CMarkyDoc& doc, QString& condition, QString& select) {
        SearchConditions c;
        c.year = doc.m_params[4];
        c.accountCode = QStringLiteral("1001");
        c.firstMonth = 3;
        c.lastMonth = 3;
        condition = c.ConditionText(*doc.m_pDatabase);
        select = c.SearchSql();
        return true;
    });
    ShowMainFrame(app);  // the window opens in the program's window, where a person clicks it
    auto* doc = dynamic_cast<CMarkyDoc*>(Ledger().OpenForm(107, 0, CTextArray()));
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CMarkyView*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    // Month, day, voucher, code, memo, side, amount; the total of 100 debit and 150 credit.
    const auto rows = [doc] {
        QStringList list;
        for (int r = 0; r < doc->GetRowCount(); ++r) {
            QStringList cells;
            for (int p = 0; p < doc->m_nShownColumns; ++p) cells << doc->m_rows[r].GetAt(p);
            list << cells.join(u'|');
        }
        return list;
    };
    // The total is 100 - 150 = -50, shown as the credit side with the amount 50.
    EXPECT_EQ(rows(), QStringList({"03|05|0001|1001|abc|借|100", "03|06|0002|1001|ABC|贷|150",
                                   "||||  合      计|贷|50"}));
    // Past the shown columns each row keeps hidden cells: the account's name, then the full date.
    EXPECT_EQ(doc->m_rows[0].GetAt(doc->m_nShownColumns), "现金");
    EXPECT_EQ(doc->m_rows[0].GetAt(doc->m_nShownColumns + 1), "20070305");
    QStringList heads;
    for (const FormHeadCellRecord& cell : doc->m_structure.m_headCells) heads << cell.sWords;
    EXPECT_TRUE(heads.contains("2007年"));
    EXPECT_TRUE(heads.contains("账     户"));
    ASSERT_TRUE(ClickFormCell(*view, 1, 0));
    // The lookup key is month and voucher number, since numbers start again each month: 0001
    // occurs in March, April and June.
    EXPECT_EQ(view->VoucherParameter(), "03_0002");
    EXPECT_TRUE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
    for (const ShownMenuItem& item : ReadContextMenu(view))
        EXPECT_NE(item.id, ui::ID_LIST_UP) << "the lines have no level to go up to";
    ASSERT_TRUE(ClickFormCell(*view, 2, 0));
    // The total row belongs to no voucher, so there is nothing to look up.
    EXPECT_FALSE(ReadContextMenuItem(view, ui::ID_LOOK_UP).enabled);
    view->window()->resize(1000, 500);
    ExpectScreenshot(view->window(), QStringLiteral("record-search-result"));

    // A line posted meanwhile appears on refresh.
    Line("20070320", "0004", "1001", 1, 7, "new");
    ASSERT_TRUE(ChooseContextCommand(view, ui::ID_REFRESH));
    // Three lines and the total. The new line of 20 March sorts after the one of 6 March and
    // before the total.
    EXPECT_EQ(doc->GetRowCount(), 4);
    EXPECT_EQ(rows()[2], "03|20|0004|1001|new|借|7");
}

}  // namespace
