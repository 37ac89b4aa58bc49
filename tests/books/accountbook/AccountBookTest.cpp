// The account book opened from template 102: saved parameters, the format, title and columns the
// account gives, the rows of each format with the year's close, the output modes and options of
// the context menu, the voucher lookup, and printing: carry lines at page ends, many accounts in
// one run, screenshots of the four formats.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "books/BooksCommands.h"
#include "books/accountbook/ZwSanLDoc.h"
#include "books/accountbook/ZwSanLView.h"
#include "platform/print/PrintLoop.h"
#include "platform/print/PrintTargets.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/frames/CommandIds.h"

namespace {

// The book view with the printed page's line count set by the test.
class TestBookView : public CZwSanLView {
public:
    int GetLinesPerPage(bool printing) override {
        return printing && printedLines >= 0 ? printedLines
                                             : CZwSanLView::GetLinesPerPage(printing);
    }
    bool OnPreparePrinting(platform::print::PrintInfo& info) override {
        CZwSanLDoc* doc = dynamic_cast<CZwSanLDoc*>(GetFormDocument());
        printed.push_back(doc->m_accountCode + u'|' + doc->m_structure.m_sTitle + u'|' +
                          QString::number(doc->Format()) + u'|' +
                          QString::number(doc->GetRowCount()));
        return CZwSanLView::OnPreparePrinting(info);
    }
    static inline int printedLines = -1;
    static inline QStringList printed;
};

// The voucher document stand-in: records the parameters it was opened with.
class VoucherStandIn : public CQvDoc {
public:
    bool ApplyParameters(CTextArray params) override {
        opened = params.Texts();
        return true;
    }
    static inline QStringList opened;
};

class AccountBook : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        CZwDataType::InstallDocument(
            CZwSanLDoc::kTemplateNo, [] { return new CZwSanLDoc; },
            [] { return new TestBookView; });
        TestBookView::printedLines = -1;
        TestBookView::printed.clear();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Db().Execute(QStringLiteral("Delete From P0"));
    }
    void TearDown() override {
        CZwSanLDoc::SetQueryDialog({});
        CZwSanLView::SetManyAccountsDialog({});
        LedgerFixture::TearDown();
    }

    void Account(const QString& code, const QString& name, const char* fz = "0",
                 const char* fzn = "", int dlf = 0, int dlw = 0) {
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                    "Values('%1','%2',%3,'0','%4','%5','0',%6,%7,'','','')")
                         .arg(code, name)
                         .arg(code.count(u'-') + 1)
                         .arg(QLatin1String(fz), QString::fromUtf8(fzn))
                         .arg(dlf)
                         .arg(dlw));
    }
    void Line(const QString& date, const QString& cer, const QString& code, int f, double my,
              double nu = 0, const char* mk = "4", const QString& memo = {}) {
        Db().Execute(
            QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                           "Values('%1','%2',1,'%8','%3',%4,%5,%6,'%9','%7','101','0','0')")
                .arg(date, cer, code)
                .arg(f)
                .arg(QString::number(my, 'f', 6), QString::number(nu, 'f', 6))
                .arg(date.mid(4, 2), memo, QLatin1String(mk)));
    }

    CZwSanLDoc* Open(std::function<void(CZwSanLDoc&)> conditions) {
        CZwSanLDoc::SetQueryDialog([conditions](CZwSanLDoc& doc) {
            conditions(doc);
            return true;
        });
        return dynamic_cast<CZwSanLDoc*>(Ledger().OpenForm(102, 0, CTextArray()));
    }
    CZwSanLDoc* OpenAccount(const QString& code, int multiColumn = 0) {
        return Open([code, multiColumn](CZwSanLDoc& d) {
            d.m_accountCode = code;
            d.m_multiColumnOption = multiColumn;
        });
    }
    static TestBookView* View(CZwSanLDoc& doc) {
        return dynamic_cast<TestBookView*>(doc.GetViews().front());
    }
    // The shown cells of a row joined by "|".
    static QString Row(const CZwSanLDoc& doc, int r) {
        QStringList cells;
        for (int p = 0; p < doc.m_nShownColumns; ++p) cells << doc.m_rows[r].GetAt(p);
        return cells.join(u'|');
    }
    static QString Cell(const CZwSanLDoc& doc, int r, int field) {
        const int p = doc.GetShownColumnIndex(field);
        return p < 0 ? QStringLiteral("<hidden>") : doc.m_rows[r].GetAt(p);
    }
    static QStringList HeadWords(const CZwSanLDoc& doc) {
        QStringList words;
        for (const FormHeadCellRecord& cell : doc.m_structure.m_headCells) words << cell.sWords;
        return words;
    }
    static QStringList ColumnTitles(const CZwSanLDoc& doc) {
        QStringList titles;
        for (int p = 0; p < doc.m_nShownColumns; ++p)
            titles << doc.m_structure.m_columns[doc.m_shownColumns[p]].sFormula.section(u'/', 0, 0);
        return titles;
    }
    // The row whose memo (without blanks) is the text; -1 when none.
    static int FindMemo(const CZwSanLDoc& doc, const QString& memo) {
        for (int r = 0; r < doc.GetRowCount(); ++r)
            if (Cell(doc, r, 6).remove(u' ') == memo) return r;
        return -1;
    }
};

TEST_F(AccountBook, DefaultParametersAndTheirPlaceUnderFormZero) {
    Account("1002", "银行存款", "2", "USD");
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('USD','美元','')"));
    QStringList seen;
    CZwSanLDoc* doc = Open([&seen](CZwSanLDoc& d) {
        seen = d.m_params.Texts();
        d.m_accountCode = QStringLiteral("1002");
    });
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(seen, QStringList({"01", "12", "", "0", "1", "0", "1", "0", "1"}));
    EXPECT_EQ(doc->Format(), CZwSanLDoc::kCurrency);
    doc->OnCloseDocument();
    CTextArray saved;
    ReadFormParams(102, 0, saved);
    EXPECT_EQ(saved.Texts(), QStringList({"01", "12", "1002", "0", "1", "0", "1", "0", "1"}));
    ReadFormParams(102, 2, saved);
    EXPECT_TRUE(saved.IsEmpty());

    // Reopening reads them; a wrong count of saved texts gives the defaults again.
    QString code;
    CZwSanLDoc* again = Open([&code](CZwSanLDoc& d) { code = d.m_accountCode; });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(code, "1002");
    WriteFormParams(102, 0, CTextArray({"03", "04", "1002"}));
    CZwSanLDoc* reset = Open([&seen](CZwSanLDoc& d) { seen = d.m_params.Texts(); });
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(seen, QStringList({"01", "12", "", "0", "1", "0", "1", "0", "1"}));
}

TEST_F(AccountBook, TheAccountDecidesFormatTitleColumnsAndNotes) {
    Account("1001", "现金");
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-02", "美元户", "2", "USD");
    Account("1243", "原材料", "1", "吨");
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('USD','美元','')"));
    const QString fourteen = QStringLiteral("1-2-3-4-5-6-7-8-9-10-11-12-13-14");
    const struct {
        QString code;
        int format;
        const char* title;
        const char* name;
        int detail;
        const char* aux;
    } cases[] = {
        {"1001", 0, "总 分 类 账", "现金", 1, ""},
        {"1002", 0, "总 分 类 账", "银行存款", 0, ""},
        {"1002-01", 0, "二 级 分 类 账", "银行存款/工行", 1, ""},
        {fourteen, 0, "明 细 账", "", 1, ""},
        {"1001;1002", 0, "总 分 类 账", "", 0, ""},
        {"1002-02", 2, "会 计 账 页", "银行存款/美元户", 1, "美元"},
        {"1243", 1, "会 计 账 页", "原材料", 1, "吨"},
    };
    for (const auto& c : cases) {
        CZwSanLDoc* doc = OpenAccount(c.code);
        ASSERT_NE(doc, nullptr) << c.code.toStdString();
        EXPECT_EQ(doc->Format(), c.format) << c.code.toStdString();
        EXPECT_EQ(doc->m_structure.m_sTitle, QString::fromUtf8(c.title)) << c.code.toStdString();
        EXPECT_EQ(doc->m_accountName, QString::fromUtf8(c.name)) << c.code.toStdString();
        EXPECT_EQ(doc->m_detailMode, c.detail) << c.code.toStdString();
        EXPECT_EQ(doc->m_auxText, QString::fromUtf8(c.aux)) << c.code.toStdString();
    }
    // The foreign-currency book: its columns, head groups and thirteen notes.
    CZwSanLDoc* currency = OpenAccount(QStringLiteral("1002-02"));
    EXPECT_EQ(ColumnTitles(*currency),
              QStringList({"月", "日", "凭证\\号码", "摘        要", "外币数", "汇  率",
                           "借方发生额", "外币数", "汇  率", "贷方发生额", "余额方向", "外币数",
                           "汇  率", "余      额"}));
    EXPECT_EQ(currency->m_structure.m_notes.GetSize(), 13);
    QString noteText;
    for (const FormHeadNoteRecord& note : currency->m_structure.m_notes)
        if (note.sNote == u"辅助核算类型名") noteText = note.sWords;
    EXPECT_EQ(noteText, "币    种：");
    const QStringList heads = HeadWords(*currency);
    for (const char* word :
         {"2007年", "借        方", "贷        方", "余      额", "方\\向", "金  额", "外币数"})
        EXPECT_TRUE(heads.contains(QString::fromUtf8(word))) << word;
    EXPECT_EQ(currency->m_periodText, "2007 年 01 月至 12 月");

    // The single-entry ledger's book is a "会 计 账 页" whatever its format.
    CZwSanLDoc single;
    single.m_nModule = 2;
    single.m_accountCode = QStringLiteral("1");
    single.BuildBookTitle(0);
    EXPECT_EQ(single.m_structure.m_sTitle, "会 计 账 页");
}

TEST_F(AccountBook, ColumnTitlesSplitByGbkBytes) {
    CZwSanLDoc doc;
    doc.m_structure.m_nTopNum = 3;
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("一二三四五六七八九十一二")),
              "一二三四五六\\七八九十一二");
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("差旅费ab")), "差旅费ab");          // 8 bytes
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("办公用品费1")), "办公\\用品费1");  // 11 bytes
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("a运输装卸费")), "a运输\\装卸费");
    doc.m_structure.m_nTopNum = 2;
    EXPECT_EQ(doc.SplitColumnTitle(QStringLiteral("一二三四五六七八九十一二")),
              "一二三四五六七八九十一二");
}

TEST_F(AccountBook, RowsOfTheAmountBookAndTheYearsClose) {
    Account("1001", "现金");
    Line("20070101", "", "1001", 1, 500);
    Line("20070305", "0001", "1001", 1, 1234567.5);
    Line("20070306", "0002", "1001", -1, 100);
    Line("20070402", "0003", "1001", -1, 50);
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    const int entry = 1;
    EXPECT_EQ(Cell(*doc, entry, 20), "1234567.5");  // no grouping; the column draws it
    EXPECT_EQ(Cell(*doc, entry, 23), "借");
    EXPECT_EQ(doc->m_rows[entry].GetAt(doc->DateCell()), "20070305");
    EXPECT_EQ(doc->m_rows[entry].GetAt(doc->VoucherCell()), "0001");
    const int month = FindMemo(*doc, QStringLiteral("本月合计"));
    const int year = FindMemo(*doc, QStringLiteral("本年累计"));
    ASSERT_GE(month, 0);
    ASSERT_GE(year, 0);
    EXPECT_EQ(Cell(*doc, month, 23), "借");
    EXPECT_EQ(Cell(*doc, month, 24), "1234967.5");
    // The year-to-date row shows its movements but no direction and no balance.
    EXPECT_EQ(Cell(*doc, year, 20), "1234567.5");
    EXPECT_EQ(Cell(*doc, year, 22), "150");
    EXPECT_EQ(Cell(*doc, year, 23), "");
    EXPECT_EQ(Cell(*doc, year, 24), "");
    EXPECT_EQ(FindMemo(*doc, QStringLiteral("结转下年")), -1);

    // With the next year's file the book closes with a carry line: date and memo only.
    QFile next(app.Folder() + QStringLiteral("/2008.kvd"));
    ASSERT_TRUE(next.open(QIODevice::WriteOnly));
    next.close();
    View(*doc)->OnCommand(ui::ID_REFRESH);
    const int carry = doc->GetRowCount() - 1;
    EXPECT_EQ(Row(*doc, carry), "12|31||  结 转 下 年||||");
    EXPECT_EQ(doc->m_rows[carry].GetAt(doc->DateCell()), "20071231");

    // A balance of zero at two decimals gets none.
    Line("20070420", "0004", "1001", -1, 1234917.5 - 0.000001);
    View(*doc)->OnCommand(ui::ID_REFRESH);
    EXPECT_EQ(FindMemo(*doc, QStringLiteral("结转下年")), -1);

    // A quantity book whose balance is 3 tons worth nothing still carries them forward.
    Account("1243", "原材料", "1", "吨");
    Line("20070101", "", "1243", 1, 0, 3);
    CZwSanLDoc* quantity = OpenAccount(QStringLiteral("1243"));
    ASSERT_EQ(quantity->Format(), CZwSanLDoc::kQuantity);
    EXPECT_EQ(Cell(*quantity, 0, 34), "3");
    EXPECT_EQ(FindMemo(*quantity, QStringLiteral("结转下年")), quantity->GetRowCount() - 1);

    // Every month closed closes the general ledger's year too, never the single-entry one's.
    QFile::remove(app.Folder() + QStringLiteral("/2008.kvd"));
    Db().Execute(QStringLiteral("Update SYSTAB Set MM=12"));
    app.GetSession().GetClosedMonths(1);
    EXPECT_TRUE(doc->YearIsCarriedForward());
    doc->m_nModule = 2;
    EXPECT_FALSE(doc->YearIsCarriedForward());
    doc->m_nModule = 1;

    // A refresh without records leaves one blank row.
    Db().Execute(QStringLiteral("Delete From P0"));
    View(*doc)->OnCommand(ui::ID_REFRESH);
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(Row(*doc, 0).remove(u'|'), "");
}

TEST_F(AccountBook, OutputModesAndTheStatusOption) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Line("20070101", "", "1002-01", 1, 100);
    Line("20070305", "0001", "1002-01", 1, 20);
    Line("20070305", "0002", "1002-01", 1, 10);
    Line("20070306", "0003", "1002-01", 1, 5, 0, "1");  // not reviewed
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1002"));
    ASSERT_NE(doc, nullptr);
    TestBookView* view = View(*doc);
    EXPECT_EQ(doc->m_detailMode, 0);
    EXPECT_EQ(FindMemo(*doc, QStringLiteral("本月合计")), 1);  // right after the opening row
    EXPECT_FALSE(view->IsContextCommandEnabled(books::ID_AUTOMATIC_OUTPUT));
    EXPECT_TRUE(view->IsContextCommandEnabled(books::ID_DETAIL_OUTPUT));

    view->OnCommand(books::ID_DETAIL_OUTPUT);
    EXPECT_EQ(doc->m_detailMode, 1);
    EXPECT_EQ(Cell(*doc, 1, 5), "0001");
    EXPECT_FALSE(view->IsContextCommandEnabled(books::ID_DETAIL_OUTPUT));
    EXPECT_EQ(doc->m_params[3], "1");
    EXPECT_EQ(doc->m_params[4], "1");
    QMenu menu;
    auto* cut = menu.addAction(QStringLiteral("剪切"));
    cut->setData(ui::ID_EDIT_CUT);
    view->AddContextMenuItems(menu);
    QStringList texts;
    for (QAction* action : menu.actions()) texts << action->text();
    EXPECT_EQ(texts.mid(0, 4),
              QStringList({"自动选择输出方式", "输出明细记录", "输出汇总记录", "查凭证"}));

    // 43512 takes the unreviewed voucher in and out at once, with its check mark.
    const auto debitTotal = [doc] {
        return Cell(*doc, FindMemo(*doc, QStringLiteral("本月合计")), 20);
    };
    EXPECT_EQ(debitTotal(), "30");
    const auto checked = [view] {
        platform::app::CommandState state(books::ID_FIRST_FLAG);
        view->OnUpdateCommand(state);
        return state.IsChecked();
    };
    view->OnCommand(books::ID_FIRST_FLAG);
    EXPECT_EQ(debitTotal(), "35");
    EXPECT_TRUE(checked());
    view->OnCommand(books::ID_FIRST_FLAG);
    EXPECT_EQ(debitTotal(), "30");
    EXPECT_FALSE(checked());

    // In a quantity book the output modes are not offered.
    Account("1243", "原材料", "1", "吨");
    CZwSanLDoc* quantity = OpenAccount(QStringLiteral("1243"));
    QMenu other;
    View(*quantity)->AddContextMenuItems(other);
    EXPECT_FALSE(other.actions().first()->text().startsWith(QStringLiteral("自动")));
}

TEST_F(AccountBook, MultiColumnBookAfterTheMemoWithEmptyColumnsHidden) {
    Account("5501", "管理费用");
    Account("5501-01", "差旅费", "0", "", 1, 6);
    Account("5501-02", "办公费", "0", "", 1, 6);
    Account("5501-03", "费用转出", "0", "", -1, 6);
    Line("20070305", "0001", "5501-01", 1, 300);
    Line("20070331", "0002", "5501-03", -1, 300);
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("5501"), 1);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->Format(), CZwSanLDoc::kMultiColumn);
    EXPECT_EQ(doc->m_detailMode, 1);
    EXPECT_EQ(doc->m_multiColumnCount, 2);
    EXPECT_EQ(doc->m_debitColumnCount, 1);
    EXPECT_EQ(ColumnTitles(*doc), QStringList({"月", "日", "凭证\\号码", "摘        要", "差旅费",
                                               "费用转出", "余额方向", "余      额"}));
    const QStringList heads = HeadWords(*doc);
    EXPECT_TRUE(heads.contains("借     方"));
    EXPECT_TRUE(heads.contains("贷     方"));
    EXPECT_FALSE(heads.contains("办公费"));
    for (const FormHeadCellRecord& cell : doc->m_structure.m_headCells) {
        if (cell.sWords == u"费用转出") {
            EXPECT_EQ(cell.nCol1, 6);
        }
        if (cell.sWords == u"余  额") {
            EXPECT_EQ(cell.nCol1, 7);
        }
    }
    EXPECT_EQ(Cell(*doc, 0, 5), "0001");
    EXPECT_EQ(doc->m_rows[0].GetAt(4), "300");
    EXPECT_EQ(doc->m_rows[1].GetAt(5), "300");

    // Without hiding, the unused debit-side column stands between them.
    doc->m_hideEmptyColumns = 0;
    View(*doc)->OnCommand(ui::ID_REFRESH);
    EXPECT_EQ(doc->m_multiColumnCount, 3);
    EXPECT_EQ(doc->m_debitColumnCount, 2);
    EXPECT_EQ(ColumnTitles(*doc).mid(4, 3), QStringList({"差旅费", "办公费", "费用转出"}));
    // The layout stored for format 9 never holds the columns of one account.
    CFormStructure stored;
    stored.SetKey(&Db(), 102, 9);
    stored.Load();
    stored.LoadColumns();
    EXPECT_EQ(stored.m_columns.GetSize(), 8);
    QWidget* window = doc->GetViews().front()->window();
    window->resize(1100, 420);
    ExpectScreenshot(window, QStringLiteral("account-book-format-9"));

    // Each number of columns keeps its own widths: 3 columns are 12, 2 columns are 11.
    TestBookView* view = View(*doc);
    EXPECT_EQ(view->m_style.FieldMode, "12");
    std::vector<int> wide(size_t(doc->m_nShownColumns), 9);
    view->m_style.SetColumnWidths(wide);
    view->m_style.Save(Db(), view->m_nPrintStyleNo, QStringLiteral("12"));
    doc->m_hideEmptyColumns = 1;
    view->OnCommand(ui::ID_REFRESH);
    EXPECT_EQ(view->m_style.FieldMode, "11");
    EXPECT_NE(view->m_style.ColumnWidths.GetAt(0), 9);
    doc->m_hideEmptyColumns = 0;
    view->OnCommand(ui::ID_REFRESH);
    EXPECT_EQ(view->m_style.ColumnWidths.GetAt(0), 9);
}

TEST_F(AccountBook, VoucherLookupOpensTheVoucherOfTheRowsMonth) {
    CZwDataType::InstallDocument(
        100, [] { return new VoucherStandIn; }, [] { return new CForthView; });
    Account("1001", "现金");
    Line("20070101", "", "1001", 1, 500);
    Line("20070305", "0007", "1001", 1, 10);
    Line("20071105", "0012", "1001", 1, 10);
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    TestBookView* view = View(*doc);
    view->SetCurrentCell(0, 0, 0, QStringLiteral("TEXT"));
    EXPECT_FALSE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));  // the opening row
    for (const auto& [voucher, parameter] : {std::pair{"0007", "03_0007"}, {"0012", "11_0012"}}) {
        int row = 0;
        while (row < doc->GetRowCount() && Cell(*doc, row, 5) != QLatin1String(voucher)) ++row;
        ASSERT_LT(row, doc->GetRowCount());
        view->SetCurrentCell(row, 0, 0, QStringLiteral("TEXT"));
        ASSERT_TRUE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));
        VoucherStandIn::opened.clear();
        view->OnCommand(ui::ID_LOOK_UP);
        EXPECT_EQ(VoucherStandIn::opened, QStringList{QString::fromLatin1(parameter)});
    }
    // Not without the right to the vouchers, nor in the single-entry ledger.
    doc->m_nModule = 2;
    EXPECT_FALSE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));
    doc->m_nModule = 1;
    GrantRights({"0101"});
    EXPECT_FALSE(view->IsContextCommandEnabled(ui::ID_LOOK_UP));
}

class BookPrinting : public AccountBook {
protected:
    // Account 1001: an opening row, then `count` debits of 1 in March.
    CZwSanLDoc* OpenMarch(int count) {
        Account("1001", "现金");
        Line("20070101", "", "1001", 1, 500);
        for (int i = 1; i <= count; ++i)
            Line("20070310", QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "1001", 1, 1);
        return OpenAccount(QStringLiteral("1001"));
    }
    static QStringList Memos(const CZwSanLDoc& doc) {
        QStringList memos;
        for (int r = 0; r < doc.GetRowCount(); ++r) memos << Cell(doc, r, 6);
        return memos;
    }
    QTemporaryDir dir;
};

TEST_F(BookPrinting, CarryLinesEndAndStartPagesWithTheSumsSinceTheOpeningRow) {
    CZwSanLDoc* doc = OpenMarch(100);
    ASSERT_NE(doc, nullptr);
    TestBookView* view = View(*doc);
    const QStringList before = Memos(*doc);
    TestBookView::printedLines = 40;
    view->OnBeforePrinting();
    EXPECT_EQ(view->InsertedRows(), std::vector<int>({39, 40, 79, 80}));
    EXPECT_EQ(Cell(*doc, 39, 6), "  过  次  页");
    EXPECT_EQ(Cell(*doc, 40, 6), "  承  前  页");
    EXPECT_EQ(Cell(*doc, 39, 20), "38");
    EXPECT_EQ(Cell(*doc, 40, 24), Cell(*doc, 38, 24));  // the balance at the page end
    EXPECT_EQ(Cell(*doc, 40, 5), "");
    EXPECT_EQ(Cell(*doc, 79, 20), "76");
    EXPECT_EQ(Cell(*doc, 80, 20), "76");
    view->RemoveInsertedRows();
    EXPECT_EQ(Memos(*doc), before);

    // The printed pages: page 1 ends with the carry line, page 2 starts with it.
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    TestBookView::printedLines = -1;
    const int lines = view->GetLinesPerPage(true);
    ASSERT_GE(lines, 3);
    {
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        view->OnFilePrint(platform::print::ID_FILE_PRINT);
    }
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 2);
    const auto squeezed = [](QString text) { return text.remove(u' ').remove(u'\n'); };
    EXPECT_TRUE(squeezed(pages[0]).contains(QStringLiteral("过次页")));
    EXPECT_TRUE(squeezed(pages[1]).contains(QStringLiteral("承前页")));
    EXPECT_EQ(Memos(*doc), before);
    EXPECT_TRUE(view->InsertedRows().empty());
    RenderPdfPage(pdf, 1, QStringLiteral("account-book-printed-page"));

    // A cancelled print leaves the rows as they were.
    {
        platform::print::ScriptedPrintTargets targets;
        targets.Cancel();
        view->OnFilePrint(platform::print::ID_FILE_PRINT);
    }
    EXPECT_EQ(Memos(*doc), before);
}

TEST_F(BookPrinting, FewLinesMonthTotalsAndSummaryBooks) {
    CZwSanLDoc* doc = OpenMarch(10);
    ASSERT_NE(doc, nullptr);
    TestBookView* view = View(*doc);
    // Pages of fewer than three lines get no carry rows.
    for (int lines : {0, 1, 2}) {
        TestBookView::printedLines = lines;
        view->OnBeforePrinting();
        EXPECT_TRUE(view->InsertedRows().empty()) << lines;
        EXPECT_EQ(doc->GetRowCount(), 12) << lines;  // opening row, 10 entries, month total
    }
    // A detail row that would follow the month total on a page's last line moves to the next
    // page behind an empty line.
    Line("20070410", "0101", "1001", 1, 1);
    view->Refresh();
    TestBookView::printedLines = 13;
    view->OnBeforePrinting();
    EXPECT_EQ(view->InsertedRows(), std::vector<int>{12});
    EXPECT_EQ(Row(*doc, 12).remove(u'|'), "");
    EXPECT_EQ(Cell(*doc, 13, 5), "0101");
    std::vector<int> single, doubled;
    view->RuledRows(0, 13, single, doubled);
    // The last March entry and the month total.
    EXPECT_EQ(single, std::vector<int>({10, 11}));
    view->RuledRows(13, 13, single, doubled);
    // April's entry and the year-to-date row, the last two rows: that one twice.
    EXPECT_EQ(single, std::vector<int>({13, 14}));
    EXPECT_EQ(doubled, std::vector<int>{14});
    view->RemoveInsertedRows();

    // A monthly summary prints neither carry rows nor red lines.
    view->SetOutputMode(2);
    ASSERT_EQ(doc->m_detailMode, 0);
    TestBookView::printedLines = 3;
    view->OnBeforePrinting();
    EXPECT_TRUE(view->InsertedRows().empty());
    view->RuledRows(0, 3, single, doubled);
    EXPECT_TRUE(single.empty());
}

TEST_F(BookPrinting, ManyAccountsPrintEachBookWithRowsWithoutADialog) {
    Account("1001", "现金");
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-02", "美元户", "2", "USD");
    Account("1002-03", "建行");
    Line("20070101", "", "1002-01", 1, 100);
    Line("20070305", "0001", "1002-02", 1, 827, 100);
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    const int rowsBefore = doc->GetRowCount();
    CZwSanLView::SetManyAccountsDialog([](CZwSanLDoc& d, QStringList& codes) {
        d.m_lastMonth = QStringLiteral("06");
        codes = QStringList{QStringLiteral("1002")};
        return true;
    });
    // Direct printing asks nothing: each book goes to the next file of the direct folder.
    const QString folder = dir.filePath(QStringLiteral("direct"));
    platform::print::SetDirectPrintFolder(folder);
    platform::print::ScriptedPrintTargets targets;
    View(*doc)->OnCommand(books::ID_PRINT_MANY);
    platform::print::SetDirectPrintFolder(QString());
    ASSERT_EQ(TestBookView::printed.size(), 3);
    EXPECT_TRUE(TestBookView::printed[0].startsWith(QStringLiteral("1002|总 分 类 账|0|")));
    EXPECT_TRUE(TestBookView::printed[1].startsWith(QStringLiteral("1002-01|二 级 分 类 账|0|")));
    EXPECT_TRUE(TestBookView::printed[2].startsWith(QStringLiteral("1002-02|会 计 账 页|2|")));
    EXPECT_TRUE(targets.Asked().empty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
    const QString printedText =
        PdfPageTexts(QDir(folder).filePath(QStringLiteral("直接打印0003.pdf"))).join(QString());
    EXPECT_TRUE(printedText.contains(QStringLiteral("美元户"))) << printedText.toStdString();
    // Back to the book shown.
    EXPECT_EQ(doc->m_accountCode, "1001");
    EXPECT_EQ(doc->GetRowCount(), rowsBefore);

    // A cancelled choice prints nothing.
    TestBookView::printed.clear();
    CZwSanLView::SetManyAccountsDialog([](CZwSanLDoc&, QStringList&) { return false; });
    View(*doc)->OnCommand(books::ID_PRINT_MANY);
    EXPECT_TRUE(TestBookView::printed.isEmpty());
}

TEST_F(AccountBook, ScreenshotsOfTheFormats) {
    Account("1001", "现金");
    Account("1002", "银行存款");
    Account("1002-01", "美元户", "2", "USD");
    Account("1243", "原材料", "1", "吨");
    Db().Execute(QStringLiteral("Insert Into Wbt(WNO,NA,HO) Values('USD','美元','')"));
    Line("20070101", "", "1001", 1, 500);
    Line("20070305", "0001", "1001", -1, 120.5, 0, "4", QStringLiteral("购办公用品"));
    Line("20070101", "", "1002-01", 1, 8270, 1000);
    Line("20070306", "0002", "1002-01", -1, 827, 100, "4", QStringLiteral("付货款"));
    Line("20070101", "", "1243", 1, 3000, 10);
    Line("20070307", "0003", "1243", 1, 600, 2, "4", QStringLiteral("购入"));
    for (const auto& [code, name] : {std::pair{"1001", "account-book-format-0"},
                                     {"1243", "account-book-format-1"},
                                     {"1002-01", "account-book-format-2"}}) {
        CZwSanLDoc* doc = OpenAccount(QString::fromLatin1(code));
        ASSERT_NE(doc, nullptr);
        QWidget* window = doc->GetViews().front()->window();
        window->resize(1200, 420);
        ExpectScreenshot(window, QString::fromLatin1(name));
    }
}

}  // namespace
