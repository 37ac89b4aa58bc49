// Entry by account (template 120) as a cashier drives it: rows of other operators kept and
// greyed, sides and marks as stored, sign checks by the account's kind, the month-end balance,
// the day's exchange rate, a save that writes nothing while any row fails, and the items carried
// open from the year before ticked off on the year's first page.

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include "ledger/currencies/CurrencyStore.h"
#include "platform/app/ChildFrame.h"
#include "shell/mainframe/QvMainFrm.h"
#include "single/byaccount/QvxmDoc1.h"
#include "single/byaccount/QvxmView1.h"
#include "single/carried/CarryOpenItems.h"
#include "single/entries/XmEntryDialogs.h"
#include "single/schema/XmSchema.h"
#include "tests//single/support/SingleFixture.h"
#include "tests/forms/support/FormCells.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RefusalNotes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

namespace {

class EntryByAccountTest : public SingleFixture {
protected:
    void SetUp() override {
        SingleFixture::SetUp();
        AddOperator("102");
        AddAccount(QStringLiteral("1001"));
        AddAccount(QStringLiteral("1002"));
        AddAccount(QStringLiteral("1002-1"));
        AddAccount(QStringLiteral("1201"), QStringLiteral("1"));
        AddAccount(QStringLiteral("1101"), QStringLiteral("2"));
        Db().Execute(QStringLiteral("Update XM Set FZN='件' Where KNO='1201'"));
        Db().Execute(QStringLiteral("Update XM Set FZN='USD' Where KNO='1101'"));
        ASSERT_EQ(InsertCurrency(ThreeTextRecord("USD", "美元", ""), Db()), 1);
        ASSERT_EQ(InsertExchangeRate("USD", {"20070301", 100, 682.75}, Db()), 1);
        Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0213')"));
        Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0201')"));
        app.GetSession().LoadRights();
        app.LogStartOfWork(QString());
        ASSERT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1000, 700);
        app.GetQvMainFrm()->show();
    }
    void TearDown() override {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        SingleFixture::TearDown();
    }
    CQvxmDoc1* Open(const QString& account, const QString& month = QStringLiteral("03")) {
        WriteFormParams(CQvxmDoc1::kTemplateNo, 0, CTextArray({"2007", month, account, "0"}));
        CQvxmDoc1* doc = nullptr;
        WithModalDialog(
            [&] {
                doc = dynamic_cast<CQvxmDoc1*>(Single().OpenForm(CQvxmDoc1::kTemplateNo, 0, {}));
            },
            [&](QWidget* window) { ClickButton(window, CXmByAccountDlg::kOpen); });
        return doc;
    }
    static CQvxmView1* View(CQvxmDoc1* doc) {
        return dynamic_cast<CQvxmView1*>(doc->GetViews().front());
    }
    void AddRows(CQvxmDoc1* doc, int rows) {
        while (doc->GetRowCount() < rows) doc->AppendBlankRow();
        CQvxmView1* view = View(doc);
        view->InitViewSettings();
        view->UpdateScrollSizes(true);
    }
    // Types into a cell (its old text cleared) and leaves it for the memo cell (or the day cell).
    void Type(CQvxmDoc1* doc, int row, int field, const QString& text) {
        CQvxmView1* view = View(doc);
        const int column = doc->GetShownColumnIndex(field);
        ASSERT_GE(column, 0) << field;
        ASSERT_TRUE(ClickFormCell(*view, row, column));
        if (view->CanEditCell(row, column, "TEXT")) doc->SetCell(row, field, QString());
        PressKeys(view, text);
        const int away =
            field == CQvxmDoc1::kMemoField ? CQvxmDoc1::kDayField : CQvxmDoc1::kMemoField;
        ASSERT_TRUE(ClickFormCell(*view, row, doc->GetShownColumnIndex(away)));
    }
    // The keys typed into the mark cell of the row as a person ticks an item off: a click in
    // the cell (its middle, or just inside its left edge), the keys to the widget with the
    // keyboard focus, and a click on the row's memo cell, which enters the mark.
    void KeysIntoMark(CQvxmDoc1* doc, int row, const QString& keys, bool atLeftEdge = false) {
        CQvxmView1* view = View(doc);
        const int column = doc->GetShownColumnIndex(CQvxmDoc1::kMarkField);
        ASSERT_TRUE(atLeftEdge ? ClickFormCell(*view, row, column)
                               : ClickFormCellMiddle(*view, row, column));
        ASSERT_EQ(QApplication::focusWidget(), view);
        PressKeys(QApplication::focusWidget(), keys);
        ASSERT_TRUE(ClickFormCell(*view, row, doc->GetShownColumnIndex(CQvxmDoc1::kMemoField)));
    }
    QStringList Info() {
        QStringList lines;
        if (QListWidget* box = CForthView::GetInfoListBox())
            for (int i = 0; i < box->count(); ++i) lines << box->item(i)->text();
        return lines;
    }
    std::string Stored(const QString& account) {
        return Rows(QStringLiteral("Select T,CER,MRY,F,MY,NU,MK,OPNO From PX Where KNO='%1' And "
                                   "RN>0 Order By OPNO,RN")
                        .arg(account))
            .toStdString();
    }
};

TEST_F(EntryByAccountTest, OtherOperatorsRowsStayAndTypedRowsAreStoredBySide) {
    AddRow(QStringLiteral("1001"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 30, 0,
           QStringLiteral("102"));
    const std::string before = Stored(QStringLiteral("1001"));
    CQvxmDoc1* doc = Open(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    CQvxmView1* view = View(doc);
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->Owner(0), QStringLiteral("102"));
    EXPECT_FALSE(view->CanEditCell(0, 1, "TEXT"));
    EXPECT_EQ(view->GetCellTextColor(1, 0, "TEXT"), 0xC0C0C0);
    AddRows(doc, 3);
    Type(doc, 1, CQvxmDoc1::kDayField, "6");
    Type(doc, 1, CQvxmDoc1::kMemoField, "收款");
    Type(doc, 1, CQvxmDoc1::kCreditField, "200");
    Type(doc, 1, CQvxmDoc1::kDebitField, "0.0005");
    Type(doc, 2, CQvxmDoc1::kDayField, "7");
    Type(doc, 2, CQvxmDoc1::kDebitField, "15");
    Type(doc, 2, CQvxmDoc1::kMarkField, "1");
    EXPECT_EQ(doc->Cell(1, CQvxmDoc1::kCreditField), "200");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Info(),
              (QStringList{"文档存盘信息：", "全部记录行正确！", "有效记录：2行", "存盘成功！"}));
    EXPECT_EQ(Stored(QStringLiteral("1001")),
              "20070306|0|收款|-1|200|0|4|101;20070307|1||1|15|0|0|101;" + before);
    std::vector<int> logged;
    for (const auto& [operation, note] : app.LogRows()) {
        if (note == u"修改账户：名1001(1001)2007年03月的账簿记录") logged.push_back(operation);
    }
    EXPECT_EQ(logged, std::vector<int>{202});  // module 2, operation 2
    // Rows equal to the stored ones ask nothing at closing; one changed amount asks.
    QString question;
    Type(doc, 2, CQvxmDoc1::kDebitField, "15");
    EXPECT_FALSE(doc->GetSavePrompt(question));
    Type(doc, 2, CQvxmDoc1::kDebitField, "16");
    EXPECT_TRUE(doc->GetSavePrompt(question));
    Type(doc, 2, CQvxmDoc1::kDebitField, "15");
    // The month end counts rows of every operator and every mark.
    EXPECT_EQ(doc->MonthEndText(), QStringLiteral("月末：155.00(贷)"));
}

// A whole row deleted above another operator's row: that row moves up whole, still his, and the
// save neither takes it over nor drops it.
TEST_F(EntryByAccountTest, ADeletedRowAboveAnotherOperatorsRowLeavesThatRowHis) {
    AddRow(QStringLiteral("1001"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 30);
    AddRow(QStringLiteral("1001"), QStringLiteral("20070306"), QStringLiteral("0"), -1, 40, 0,
           QStringLiteral("102"));
    CQvxmDoc1* doc = Open(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    CQvxmView1* view = View(doc);
    ASSERT_EQ(doc->GetRowCount(), 2);
    ASSERT_TRUE(ClickFormRowHead(*view, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->Owner(0), QStringLiteral("102"));
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kCreditField), "40");
    EXPECT_FALSE(view->CanEditCell(0, 1, "TEXT"));
    // Ctrl+S reaches the form's save in the active main window.
    ShowActive(app.GetQvMainFrm());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!doc->HasUnsavedEdits());
    EXPECT_EQ(Stored(QStringLiteral("1001")), "20070306|0|摘要|-1|40|0|4|102");
}

// The page of the year's first month starts with what the year before left open: grey, only the
// mark takes typing ("2" ticks an item off, anything else opens it again on its own side), the
// month end and the totals leave the items out, and the save writes their marks and none of them
// as a row of the month. Later months do not show them.
TEST_F(EntryByAccountTest, ItemsCarriedFromTheYearBeforeHeadTheFirstMonthToBeTickedOff) {
    for (const char* item : {"('1001',1,'20061228','开出支票',-1,10000,0,'0','0')",
                             "('1001',2,'20061230','银行收款',1,2000,0,'1','1')",
                             "('1001',3,'20061231','银行手续费',-1,50,0,'2','1')"})
        Db().Execute(QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) Values") +
                     QString::fromUtf8(item));
    AddRow(QStringLiteral("1001"), QStringLiteral("20070101"), QStringLiteral(""), 1, 187000);
    AddRow(QStringLiteral("1001"), QStringLiteral("20070105"), QStringLiteral("2"), -1, 50);
    const std::string before = Stored(QStringLiteral("1001"));
    CQvxmDoc1* doc = Open(QStringLiteral("1001"), QStringLiteral("01"));
    ASSERT_NE(doc, nullptr);
    CQvxmView1* view = View(doc);
    ASSERT_EQ(doc->GetRowCount(), 4);
    const struct {
        const char* memo;
        int field;
        const char* amount;
        const char* mark;
    } carried[] = {
        {"2006.12.28 开出支票", CQvxmDoc1::kCreditField, "10000", "0"},
        {"2006.12.30 银行收款", CQvxmDoc1::kDebitField, "2000", "1"},
        {"2006.12.31 银行手续费", CQvxmDoc1::kCreditField, "50", "2"},
    };
    const int mark = doc->GetShownColumnIndex(CQvxmDoc1::kMarkField);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(doc->Cell(row, CQvxmDoc1::kDayField), QString());
        EXPECT_EQ(doc->Cell(row, CQvxmDoc1::kMemoField), QString::fromUtf8(carried[row].memo));
        EXPECT_EQ(doc->Cell(row, carried[row].field), QString::fromUtf8(carried[row].amount));
        EXPECT_EQ(doc->Cell(row, CQvxmDoc1::kMarkField), QString::fromUtf8(carried[row].mark));
        for (int column = 0; column < doc->m_nShownColumns; ++column)
            EXPECT_EQ(view->CanEditCell(row, column, "TEXT"), column == mark) << column;
        EXPECT_EQ(view->GetCellTextColor(1, row, "TEXT"), CQvxmView1::kCarriedGrey);
    }
    EXPECT_EQ(doc->Cell(3, CQvxmDoc1::kDayField), "05");
    EXPECT_TRUE(view->CanEditCell(3, 1, "TEXT"));
    // The month is January's alone: 187,000.00 - 50.00.
    EXPECT_EQ(doc->MonthEndText(), QStringLiteral("月末：186,950.00(借)"));

    // The mark cell holds one character: wherever the click left the caret, a mark it takes
    // replaces the one it holds, after a Delete or a Backspace too; one it does not take is
    // refused with the note of what it takes.
    ShowActive(app.GetQvMainFrm());
    const QString takes = QStringLiteral("只能输入字符 0 1 2，最多 1 个字符");
    const struct {
        const char* keys;
        bool atLeftEdge;
        const char* mark;
        bool refused;
    } roads[] = {{"3", false, "0", true},
                 {"2", false, "2", false},
                 {"0", true, "0", false},
                 {"\x7f"
                  "2",
                  false, "2", false},
                 {"\b0", false, "0", false},
                 {"2", true, "2", false}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.keys);
        KeysIntoMark(doc, 0, road.keys, road.atLeftEdge);
        EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kMarkField), road.mark);
        EXPECT_EQ(ShownRefusalNote(view), road.refused ? takes : QString());
        DismissRefusalNote(view);
    }
    // Within one visit the caret stands after the mark typed last: a Delete finds nothing after
    // it, a Backspace takes it out, and the next mark goes in.
    const struct {
        const char* keys;
        const char* shown;
    } steps[] = {{"0", "0"}, {"\x7f", "0"}, {"2", "2"}, {"\b", ""}, {"2", "2"}};
    ASSERT_TRUE(ClickFormCellMiddle(*view, 0, mark));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        PressKeys(QApplication::focusWidget(), QString::fromLatin1(step.keys));
        EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kMarkField), QString::fromLatin1(step.shown));
    }
    ASSERT_TRUE(ClickFormCell(*view, 0, doc->GetShownColumnIndex(CQvxmDoc1::kMemoField)));
    EXPECT_EQ(ShownRefusalNote(view), QString());
    // The bank's statement: the cheque went through (ticked above); "1" over the bank's receipt
    // keeps it on the bank's side; the charge ticked off by mistake opens again.
    KeysIntoMark(doc, 1, "0");
    KeysIntoMark(doc, 2, "0", true);
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kMarkField), "2");
    EXPECT_EQ(doc->Cell(1, CQvxmDoc1::kMarkField), "1");
    EXPECT_EQ(doc->Cell(2, CQvxmDoc1::kMarkField), "1");
    QString question;
    EXPECT_TRUE(doc->GetSavePrompt(question));
    // Ctrl+S reaches the form's save in the active main window.
    ShowActive(app.GetQvMainFrm());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!doc->HasUnsavedEdits());
    EXPECT_EQ(Info(),
              (QStringList{"文档存盘信息：", "全部记录行正确！", "有效记录：1行", "存盘成功！"}));
    EXPECT_EQ(Rows(QStringLiteral("Select RN,CER,YCER From PXWD Order By RN")),
              "1|2|0;2|1|1;3|1|1");
    EXPECT_EQ(Stored(QStringLiteral("1001")), before);
    EXPECT_FALSE(doc->GetSavePrompt(question));

    CQvxmDoc1* february = Open(QStringLiteral("1001"), QStringLiteral("02"));
    ASSERT_NE(february, nullptr);
    EXPECT_EQ(february->GetRowCount(), 1);
    EXPECT_EQ(february->CarriedItemOf(0), 0);
}

// Two programs on the year file: a cashier ticks carried items off on the first month's page while
// a colleague runs the year end again (an item the old year has since ticked off goes, the others
// are numbered afresh) and ticks an item off on his own page. The cashier's marks go to exactly
// the items he ticked, the colleague's tick stays, and a tick of an item no longer carried
// refuses the save on the screen until he takes it back.
TEST_F(EntryByAccountTest, TicksGoToTheItemsTickedWhileAnotherProgramCarriesAgainAndTicks) {
    // The old year: the statement the year end carried from, and a late one that ticked the
    // deposit off.
    QTemporaryDir oldDir;
    ASSERT_TRUE(oldDir.isValid());
    auto old = platform::db::Database::Create(oldDir.path() + QStringLiteral("/2006.kvd"));
    CreateSingleEntryTables(*old);
    AddSingleEntryAccount(*old, QStringLiteral("1001"));
    const struct {
        const char* date;
        const char* memo;
        int side;
        double amount;
        const char* carriedWith;  // and its mark in the old year now
        const char* now;
    } items[] = {
        {"20061220", "退回押金", 1, 300, "0", "2"},
        {"20061228", "开出支票", -1, 10000, "0", "0"},
        {"20061229", "银行利息", 1, 15, "1", "1"},
        {"20061230", "银行收款", 1, 2000, "1", "1"},
    };
    int number = 0;
    for (const auto& item : items) {
        ++number;
        AddSingleEntryRow(*old, QStringLiteral("1001"), QString::fromUtf8(item.date),
                          QString::fromUtf8(item.now), item.side, item.amount, 0,
                          QStringLiteral("101"), number);
        old->Execute(QStringLiteral("Update PX Set MRY='%1' Where RN=%2")
                         .arg(QString::fromUtf8(item.memo))
                         .arg(number));
        Db().Execute(QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,YCER) "
                                    "Values('1001',%1,'%2','%3',%4,%5,0,'%6','%6')")
                         .arg(number)
                         .arg(QString::fromUtf8(item.date), QString::fromUtf8(item.memo))
                         .arg(item.side)
                         .arg(item.amount)
                         .arg(QString::fromUtf8(item.carriedWith)));
    }
    Db().Execute(QStringLiteral("Update PXWD Set CER='2' Where MRY='银行利息'"));  // ticked before
    AddRow(QStringLiteral("1001"), QStringLiteral("20070105"), QStringLiteral("2"), -1, 50);
    const std::string rows = Stored(QStringLiteral("1001"));
    const QString carried = QStringLiteral("Select RN,MRY,CER,YCER From PXWD Order By RN");
    ASSERT_EQ(Rows(carried), "1|退回押金|0|0;2|开出支票|0|0;3|银行利息|2|1;4|银行收款|1|1");

    CQvxmDoc1* doc = Open(QStringLiteral("1001"), QStringLiteral("01"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 5);
    CQvxmView1* view = View(doc);
    ShowActive(app.GetQvMainFrm());
    // The cheque went through the bank, the interest was ticked off by mistake, and the deposit
    // is on the statement.
    KeysIntoMark(doc, 1, "2");
    KeysIntoMark(doc, 2, "0");
    KeysIntoMark(doc, 0, "2");
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kMarkField), "2");
    EXPECT_EQ(doc->Cell(1, CQvxmDoc1::kMarkField), "2");
    EXPECT_EQ(doc->Cell(2, CQvxmDoc1::kMarkField), "1");

    // Meanwhile the colleague's program: the year end again, then the bank's receipt ticked off.
    {
        auto colleague = platform::db::Database::Open(YearPath());
        CarryForwardOpenItems(*old, *colleague, {});
        OtherProgram(YearPath()).Run("Update PXWD Set CER='2' Where MRY='银行收款'");
    }
    const QString theirs = "1|开出支票|0|0;2|银行利息|2|1;3|银行收款|2|1";
    ASSERT_EQ(Rows(carried), theirs);

    // The deposit is no longer carried: nothing is written, and the screen says why.
    ShowActive(app.GetQvMainFrm());
    messages.Clear();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(Info().value(Info().size() - 1), QStringLiteral("存盘失败！"));
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts()[0].startsWith(
        QStringLiteral("未达账项“2006.12.20 退回押金”已不再结转，不能存盘！")))
        << messages.Texts()[0].toStdString();
    EXPECT_TRUE(doc->HasUnsavedEdits());
    EXPECT_EQ(Rows(carried), theirs);
    EXPECT_EQ(Stored(QStringLiteral("1001")), rows);

    // Taken back, the save writes the cheque's tick and the interest's opening where they now
    // stand, and leaves the colleague's tick.
    KeysIntoMark(doc, 0, "0");
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kMarkField), "0");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!doc->HasUnsavedEdits());
    EXPECT_EQ(Info().value(Info().size() - 1), QStringLiteral("存盘成功！"));
    EXPECT_EQ(Rows(carried), "1|开出支票|2|0;2|银行利息|1|1;3|银行收款|2|1");
    EXPECT_EQ(Stored(QStringLiteral("1001")), rows);
    QString question;
    EXPECT_FALSE(doc->GetSavePrompt(question));
    // The page now knows where the interest stands: ticking it off again marks that item.
    KeysIntoMark(doc, 2, "2");
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!doc->HasUnsavedEdits());
    EXPECT_EQ(Rows(carried), "1|开出支票|2|0;2|银行利息|2|1;3|银行收款|2|1");
}

TEST_F(EntryByAccountTest, AnyFailingRowWritesNothingAndKeepsTheEdits) {
    AddRow(QStringLiteral("1201"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 100, 3);
    const std::string before = Stored(QStringLiteral("1201"));
    CQvxmDoc1* doc = Open(QStringLiteral("1201"));
    ASSERT_NE(doc, nullptr);
    // Loaded: the rate is the amount over the quantity.
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kRateField), "33.3");
    Type(doc, 0, CQvxmDoc1::kQuantityField, "4");
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kRateField), "25");
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kDebitField), "100");
    Type(doc, 0, CQvxmDoc1::kRateField, "30");
    EXPECT_EQ(doc->Cell(0, CQvxmDoc1::kDebitField), "120");
    AddRows(doc, 3);
    Type(doc, 1, CQvxmDoc1::kDayField, "8");
    Type(doc, 1, CQvxmDoc1::kCreditField, "50");
    Type(doc, 1, CQvxmDoc1::kQuantityField, "-2");
    Type(doc, 2, CQvxmDoc1::kDayField, "31");
    EXPECT_EQ(doc->m_rowFlags[2][doc->GetShownColumnIndex(CQvxmDoc1::kDayField)], u'0');
    Type(doc, 2, CQvxmDoc1::kDebitField, "9");
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Info(), (QStringList{"文档存盘信息：", "第2行：数量、金额的符号不匹配！",
                                   "一共有 1 行记录有问题", "存盘失败！"}));
    EXPECT_EQ(Stored(QStringLiteral("1201")), before);
    EXPECT_TRUE(doc->HasUnsavedEdits());

    // Only a day outside the month: not counted, still nothing written.
    Type(doc, 1, CQvxmDoc1::kQuantityField, "2");
    Type(doc, 2, CQvxmDoc1::kDayField, "32");
    EXPECT_EQ(doc->m_rowFlags[2][doc->GetShownColumnIndex(CQvxmDoc1::kDayField)], u'1');
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(Info(), (QStringList{"文档存盘信息：", "第3行：非法日期！", "存盘失败！"}));
    EXPECT_EQ(Stored(QStringLiteral("1201")), before);

    Type(doc, 2, CQvxmDoc1::kDayField, "30");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Stored(QStringLiteral("1201")),
              "20070305|0|摘要|1|120|4|4|101;20070308|0||-1|50|2|4|101;20070330|0||1|9|0|4|101");
}

// Every number column of the grid fed the numbers as an input method gives them and a plain
// "12.5": each cell shows the number meant, or refuses it with the beep and keeps what it had;
// the day of two digits takes no "１２３" cut to 12, no "12.5" read as 125.
TEST_F(EntryByAccountTest, EveryNumberColumnShowsTheNumberMeantOrRefusesItWithTheBeep) {
    CQvxmDoc1* doc = Open(QStringLiteral("1201"));  // keeps quantities: every column is shown
    ASSERT_NE(doc, nullptr);
    AddRows(doc, 1);
    CQvxmView1* view = View(doc);
    const auto cell = [&](int field) {
        EXPECT_GE(doc->GetShownColumnIndex(field), 0) << field;
        return FirstRowCell(doc, view, field);
    };
    const struct {
        const char* name;
        int field;
        const char* shows;
    } columns[] = {
        {"日", CQvxmDoc1::kDayField, kNone},
        {"外币或数量", CQvxmDoc1::kQuantityField, kAnyNumber},
        {"汇率或单价", CQvxmDoc1::kRateField, kAnyNumber},
        {"借方金额", CQvxmDoc1::kDebitField, kAnyNumber},
        {"贷方金额", CQvxmDoc1::kCreditField, kAnyNumber},
        {"对账", CQvxmDoc1::kMarkField, kNone},
    };
    for (const auto& column : columns) {
        SCOPED_TRACE(column.name);
        CheckNumberEntry(cell(column.field), column.shows);
    }
}

// The save with the disk failing at each write, sync and truncate (the last sync comes after the
// journal is finished, the rows replaced): the message says whether the file holds the typed
// rows, the form counts as saved exactly when it does, and another operator's row stays.
TEST_F(EntryByAccountTest, SaveTheDiskFailsUnderSaysWhetherTheFileHoldsTheRows) {
    ExpectSaveTellsWhatTheFileHolds(
        [&] {
            Db().Execute(QStringLiteral("Delete From PX Where KNO='1001' And RN>0"));
            AddRow(QStringLiteral("1001"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 30,
                   0, QStringLiteral("102"));
            AddRow(QStringLiteral("1001"), QStringLiteral("20070306"), QStringLiteral("0"), -1, 40);
        },
        [&]() -> CQvDoc* {
            CQvxmDoc1* doc = Open(QStringLiteral("1001"));
            if (!doc) return nullptr;
            AddRows(doc, 3);
            Type(doc, 1, CQvxmDoc1::kDebitField, "41");
            Type(doc, 2, CQvxmDoc1::kDayField, "9");
            Type(doc, 2, CQvxmDoc1::kMemoField, "收款");
            Type(doc, 2, CQvxmDoc1::kCreditField, "7.5");
            return doc;
        },
        QStringLiteral("Select T,CER,MRY,F,MY,NU,MK,RN,OPNO From PX Where KNO='1001' And RN>0 "
                       "Order By OPNO,RN"));
}

TEST_F(EntryByAccountTest, SignChecksFollowTheAccountKind) {
    struct Case {
        const char* account;
        bool saves;
        const char* message;
    };
    const Case cases[] = {
        {"1201", false, "第1行：数量、金额的符号不匹配！"},
        {"1101", false, "第1行：外币与本位币金额的符号不匹配！"},
        {"1001", true, ""},
    };
    for (const Case& c : cases) {
        CQvxmDoc1* doc = Open(QString::fromLatin1(c.account));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->Owner(0), QString());
        EXPECT_EQ(doc->m_rowFlags[0][doc->GetShownColumnIndex(CQvxmDoc1::kDayField)], u'1');
        Type(doc, 0, CQvxmDoc1::kDayField, "9");
        Type(doc, 0, CQvxmDoc1::kCreditField, "50");
        if (doc->GetShownColumnIndex(CQvxmDoc1::kQuantityField) >= 0)
            Type(doc, 0, CQvxmDoc1::kQuantityField, "-2");
        EXPECT_EQ(doc->DoFileSave(), c.saves) << c.account;
        if (!c.saves) {
            EXPECT_EQ(Info().value(1), QString::fromUtf8(c.message)) << c.account;
        }
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
    }
}

TEST_F(EntryByAccountTest, MonthEndBalanceAndTheDaysRate) {
    AddRow(QStringLiteral("1001"), QStringLiteral("20070101"), QStringLiteral(" "), 1, 100);
    AddRow(QStringLiteral("1001"), QStringLiteral("20070302"), QStringLiteral("1"), 1, 50, 0,
           QStringLiteral("102"));
    AddRow(QStringLiteral("1001"), QStringLiteral("20070303"), QStringLiteral("0"), -1, 200, 0,
           QStringLiteral("101"), 2);
    CQvxmDoc1* doc = Open(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->OpeningText(), QStringLiteral("月初：100.00(借)"));
    EXPECT_EQ(doc->MonthEndText(), QStringLiteral("月末：50.00(贷)"));
    CQvxmView1* view = View(doc);
    FormHeadNoteRecord note;
    note.sNote = QStringLiteral("月末余额");
    view->FillNoteText(note);
    EXPECT_EQ(note.sWords, QStringLiteral("月末：50.00(贷)"));
    // "查账" wants a body cell and the right.
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    EXPECT_TRUE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));
    view->m_current.region = QStringLiteral("HEAD");
    EXPECT_FALSE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));
    ASSERT_TRUE(ClickFormCell(*view, 0, 0));
    ExpectScreenshot(app.GetQvMainFrm(), QStringLiteral("single_120_entry_by_account"));

    CQvxmDoc1* currency = Open(QStringLiteral("1101"));
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->m_auxText, QStringLiteral("美元"));
    Type(currency, 0, CQvxmDoc1::kDayField, "10");
    Type(currency, 0, CQvxmDoc1::kQuantityField, "100");
    CQvxmView1* currencyView = View(currency);
    ASSERT_TRUE(
        ClickFormCell(*currencyView, 0, currency->GetShownColumnIndex(CQvxmDoc1::kRateField)));
    EXPECT_EQ(currency->Cell(0, CQvxmDoc1::kRateField), "6.8275");
    EXPECT_EQ(currency->Cell(0, CQvxmDoc1::kDebitField), "682.75");
}

}  // namespace
