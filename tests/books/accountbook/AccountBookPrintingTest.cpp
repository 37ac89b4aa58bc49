// Printing the account book: carry lines at page ends with the sums since the opening row, month
// totals and summary books, and many accounts printed in one run without a dialog; printed from
// the File menu, its key and the book's context menu. The print run's hook that inserts the carry
// rows is also asked alone, for the rows it inserts.
#include <QDir>
#include <QTemporaryDir>

#include "books/BooksCommands.h"
#include "platform/print/PrintTargets.h"
#include "tests/books/accountbook/AccountBookFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/NotoCjkFonts.h"
#include "tests/ui/print/PdfProbe.h"

namespace {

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
    CQvMainFrm* main = ShowMainFrame(app);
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
        ASSERT_TRUE(PressCommand(main, platform::print::ID_FILE_PRINT));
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
        ASSERT_TRUE(PressCommandKey(main, platform::print::ID_FILE_PRINT));
        EXPECT_EQ(targets.Asked().size(), 1u) << "Ctrl+P asks where to print";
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
    ASSERT_TRUE(ChooseContextCommand(View(*doc), books::ID_PRINT_MANY));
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
    ASSERT_TRUE(ChooseContextCommand(View(*doc), books::ID_PRINT_MANY));
    EXPECT_TRUE(TestBookView::printed.isEmpty());
}

}  // namespace

namespace {

// Books printed directly in the Chinese fonts most desktops have read back as printed.
TEST_F(BookPrinting, BooksPrintedDirectlyReadBackAsPrintedInNotoFonts) {
    NotoCjkFonts noto;
    ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();
    Account("1001", "库存现金");
    Account("1002", "银行存款");
    Account("1002-01", "工行用户");
    Line("20070101", "", "1002-01", 1, 1234567.89);
    Line("20070305", "A003", "1002-01", 1, 1000);
    CZwSanLDoc* doc = OpenAccount(QStringLiteral("1001"));
    ASSERT_NE(doc, nullptr);
    CZwSanLView::SetManyAccountsDialog([](CZwSanLDoc& d, QStringList& codes) {
        d.m_lastMonth = QStringLiteral("06");
        codes = QStringList{QStringLiteral("1002")};
        return true;
    });
    const QString folder = dir.filePath(QStringLiteral("打印"));
    platform::print::SetDirectPrintFolder(folder);
    platform::print::ScriptedPrintTargets targets;
    ASSERT_TRUE(ChooseContextCommand(View(*doc), books::ID_PRINT_MANY));
    platform::print::SetDirectPrintFolder(QString());
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    QString all;
    for (const QString& file : files) {
        all += PdfPageTexts(QDir(folder).filePath(file)).join(QString());
        EXPECT_EQ(PdfRadicals(QDir(folder).filePath(file)), QString()) << file.toStdString();
    }
    for (const char* expected : {"银行存款", "工行用户", "1,234,567.89", "1,235,567.89", "A003"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << all.toStdString();
}

}  // namespace
