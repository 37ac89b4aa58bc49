// Printing a report into PDF files: the heading rows on every page, hidden rows, page numbers,
// the print scale, the print order, the printer's messages and the print preview.

#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QToolBar>

#include "platform/print/PrintTargets.h"
#include "report/ReportCommands.h"
#include "tests/report/view/ReportWindowFixture.h"
#include "tests/support/NotoCjkFonts.h"
#include "tests/support/Waiting.h"
#include "tests/ui/print/PdfProbe.h"
#include "tests/ui/print/PdfWordBoxes.h"
#include "tests/ui/print/TestPrintHosts.h"
#include "ui/frames/CommandIds.h"

namespace {

const QChar kPageNumber(0x14);
const QChar kPageCount(0x15);

// 60 rows of 10 mm on A4 with two heading rows: 58 body rows, 23 to a page, three pages. Row 40
// is hidden; the second heading row carries the page number and count.
CVoduData ThreePageReport() {
    CVoduData data = ReportGrid(3, 60);
    for (int32_t& h : data.nRowHeight) h = 100;
    data.rectStatic = {0, 2, 0, 0};
    data.cellText[data.CellIndex(0, 0)] = QStringLiteral("资产负债表");
    data.cellText[data.CellIndex(0, 1)] = QStringLiteral("项目");
    data.cellText[data.CellIndex(1, 1)] = QString(kPageNumber) + u'/' + kPageCount;
    for (int r = 2; r < 60; ++r)
        data.cellText[data.CellIndex(0, r)] = QStringLiteral("row%1").arg(r + 1);
    data.cellText[data.CellIndex(1, 40)] = QStringLiteral("hidden");
    data.nRowHeight[40] = 0;
    return data;
}

class ReportPrintingTest : public ReportWindowFixture {
protected:
    QString Print(const QString& name) {
        const QString path = QDir(dir.path()).filePath(name);
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(path);
        EXPECT_TRUE(Press(ui::ID_FILE_PRINT));
        return path;
    }
};

}  // namespace

TEST_F(ReportPrintingTest, EveryPageCarriesTheHeadingRowsAndItsNumber) {
    ASSERT_TRUE(Open(ThreePageReport()));
    const QString pdf = Print(QStringLiteral("three.pdf"));
    ASSERT_EQ(ReadPdfInfo(pdf).pages, 3);
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pages[page].contains(QStringLiteral("资产负债表")));
        EXPECT_TRUE(pages[page].contains(QStringLiteral("项目")));
        EXPECT_TRUE(pages[page].contains(QStringLiteral("%1/3").arg(page + 1)));
        EXPECT_FALSE(pages[page].contains(QStringLiteral("hidden")));
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("row25")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("row26")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("row26")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("row60")));
    // The hidden row takes no space: the row after it stands where it would.
    double y40 = 0;
    double y42 = 0;
    for (const PdfWordBox& word : PdfWords(pdf)) {
        if (word.text == QStringLiteral("row40")) y40 = word.box.top();
        if (word.text == QStringLiteral("row42")) y42 = word.box.top();
    }
    EXPECT_NEAR(PointsToMillimetres(y42 - y40), 10.0, 0.3);
    RenderPdfPage(pdf, 2, QStringLiteral("report-printed-page"));
    // The screen shows no page number.
    EXPECT_EQ(doc->GetCellDisplayText(1, 1, true, true), QString(kPageNumber) + u'/' + kPageCount);
}

TEST_F(ReportPrintingTest, PrintScaleFiftyPrintsHalfSizeAndTwiceTheRowsOnAPage) {
    CVoduData data = ThreePageReport();
    data.nLpFact = 50;
    ASSERT_TRUE(Open(data));
    const QString pdf = Print(QStringLiteral("half.pdf"));
    ASSERT_EQ(ReadPdfInfo(pdf).pages, 2);
    const QStringList pages = PdfPageTexts(pdf);
    // 48 rows of body space on the first page, the hidden row taking none.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("row51")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("row52")));
    double first = 0;
    double second = 0;
    for (const PdfWordBox& word : PdfWords(pdf)) {
        if (word.page != 1) continue;
        if (word.text == QStringLiteral("row3")) first = word.box.top();
        if (word.text == QStringLiteral("row4")) second = word.box.top();
    }
    EXPECT_NEAR(PointsToMillimetres(second - first), 5.0, 0.3);
}

TEST_F(ReportPrintingTest, PagesRunAcrossOrDownByThePrintOrder) {
    // Two column pages (columns of 100 mm) by three row pages, each page's first body cell
    // naming it.
    CVoduData data = ReportGrid(2, 69);
    data.nColWidth = {1000, 1000};
    for (int32_t& h : data.nRowHeight) h = 100;
    data.rectStatic = {0, 0, 0, 0};
    for (int rowPage = 0; rowPage < 3; ++rowPage)
        for (int column = 0; column < 2; ++column)
            data.cellText[data.CellIndex(column, rowPage * 25)] =
                QStringLiteral("P%1%2").arg(rowPage).arg(column);
    data.bIsRowFirst = 1;  // across first
    ASSERT_TRUE(Open(data));
    ASSERT_EQ(doc->CountPages(100), (CIntPair{2, 3}));
    const auto firstWords = [](const QString& pdf) {
        QStringList words;
        for (const QString& page : PdfPageTexts(pdf))
            words << page.simplified().section(u' ', 0, 0);
        return words;
    };
    EXPECT_EQ(firstWords(Print(QStringLiteral("across.pdf"))),
              (QStringList{"P00", "P01", "P10", "P11", "P20", "P21"}));
    Data().bIsRowFirst = 2;  // landscape, down first
    Data().sizePaper = {2970, 2100};
    Data().nColWidth = {2500, 2500};
    for (int32_t& h : Data().nRowHeight) h = 64;  // 25 rows to a page again
    ASSERT_EQ(doc->CountPages(100), (CIntPair{2, 3}));
    EXPECT_EQ(firstWords(Print(QStringLiteral("down.pdf"))),
              (QStringList{"P00", "P10", "P20", "P01", "P11", "P21"}));
}

TEST_F(ReportPrintingTest, PrinterMessagesAndThePreview) {
    CVoduData data = ThreePageReport();
    data.rectBound = {50, 250, 200, 50};
    ASSERT_TRUE(Open(data));
    {
        NoPrinterHost none;
        InstalledPrintHost installed(none);
        EXPECT_TRUE(Press(ui::ID_FILE_PRINT));
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("未安装打印机！")});
    }
    messages.Clear();
    {
        // Left and bottom below a 6 mm minimum: one message naming the last side.
        BorderedPrinterHost bordered(60);
        InstalledPrintHost installed(bordered);
        const QString pdf = Print(QStringLiteral("bordered.pdf"));
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("下边纸边距太小！")});
        EXPECT_EQ(ReadPdfInfo(pdf).pages, 3);
    }
    messages.Clear();

    // The preview hides the report toolbar while it shows.
    bool hidden = false;
    WithModalDialog([this] { ASSERT_TRUE(Press(ui::ID_FILE_PRINT_PREVIEW)); },
                    [&](QWidget* dialog) {
                        EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(dialog), nullptr);
                        hidden = frame->GetToolBar()->isHidden();
                        dialog->close();
                    });
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(frame->GetToolBar()->isHidden());

    // No room on the paper: nothing prints, and the person is told why.
    struct NoRoom {
        CIntRect margins;
        CIntRect fixed;
        QString told;
    };
    const NoRoom cases[] = {
        {{1050, 250, 1050, 200},
         {0, 2, 0, 0},
         QStringLiteral("页边距太大，纸上没有打印报表的地方！")},
        {{250, 1500, 250, 1500},
         {0, 2, 0, 0},
         QStringLiteral("页边距太大，纸上没有打印报表的地方！")},
        // Forty fixed rows of 10 mm leave no room down the page for the twenty of the body.
        {{250, 250, 250, 250},
         {0, 40, 0, 0},
         QStringLiteral("固定行、栏占满了纸张，没有打印表体的地方！")},
    };
    for (const NoRoom& c : cases) {
        Data().rectBound = c.margins;
        Data().rectStatic = c.fixed;
        messages.Clear();
        platform::print::ScriptedPrintTargets targets;
        EXPECT_TRUE(Press(ui::ID_FILE_PRINT));
        EXPECT_TRUE(targets.Asked().empty());
        EXPECT_EQ(messages.Texts(), QStringList{c.told});
        messages.Clear();
        EXPECT_TRUE(Press(ui::ID_FILE_PRINT_PREVIEW));
        EXPECT_EQ(messages.Texts(), QStringList{c.told});
    }
}

TEST_F(ReportPrintingTest, RowByRowAndColumnByColumnPrintStripsWithTheFixedBands) {
    CVoduData data = ReportGrid(3, 5);
    data.rectStatic = {1, 1, 0, 1};
    data.cellText[data.CellIndex(0, 0)] = QStringLiteral("head");
    data.cellText[data.CellIndex(1, 4)] = QStringLiteral("foot");
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 3; ++c)
            data.cellText[data.CellIndex(c, r)] = QStringLiteral("b%1%2").arg(r).arg(c);
    ASSERT_TRUE(Open(data));
    ASSERT_TRUE(Press(report::ID_PRINT_BY_ROWS));
    ASSERT_EQ(doc->bPrintByRows, 1);
    QString text = PdfPageTexts(Print(QStringLiteral("rows.pdf"))).join(QString());
    // Three strips, each with the fixed top and bottom rows around one body row.
    EXPECT_EQ(text.count(QStringLiteral("head")), 3);
    EXPECT_EQ(text.count(QStringLiteral("foot")), 3);
    EXPECT_EQ(text.count(QStringLiteral("b2")), 2);
    // The one direction replaces the other.
    ASSERT_TRUE(Press(report::ID_PRINT_BY_COLUMNS));
    ASSERT_EQ(doc->bPrintByRows, 0);
    ASSERT_EQ(doc->bPrintByColumns, 1);
    text = PdfPageTexts(Print(QStringLiteral("columns.pdf"))).join(QString());
    // Two strips, each with the fixed left column beside one body column.
    EXPECT_EQ(text.count(QStringLiteral("head")), 2);
    EXPECT_EQ(text.count(QStringLiteral("b21")), 1);
    EXPECT_EQ(text.count(QStringLiteral("b22")), 1);
}

TEST_F(ReportPrintingTest, AReportWithoutBodyCellsPrintsItsFixedOnesAsTheScreenShowsThem) {
    // Every cell named by its column and row ("c0r1"); rows of 10 mm, so that 60 rows take three
    // pages. Fixed bands left, top, right, bottom.
    const struct {
        const char* name;
        int columns;
        int rows;
        CIntRect fixed;
        bool byRows;
        bool byColumns;
        int pages;
    } cases[] = {
        {"a new report's bands, no body column", 2, 4, {1, 2, 1, 1}, false, false, 1},
        {"no body row", 3, 3, {0, 2, 0, 1}, false, false, 1},
        {"one cell", 1, 1, {1, 2, 1, 1}, false, false, 1},
        {"one column", 1, 5, {1, 2, 1, 1}, false, false, 1},
        {"no body column, rows for three pages", 2, 60, {1, 2, 1, 1}, false, false, 3},
        {"row by row", 2, 4, {1, 2, 1, 1}, true, false, 1},
        {"column by column", 2, 4, {1, 2, 1, 1}, false, true, 1},
        {"column by column, no body row", 3, 3, {0, 2, 0, 1}, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVoduData data = ReportGrid(c.columns, c.rows);
        for (int32_t& h : data.nRowHeight) h = 100;
        data.rectStatic = c.fixed;
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                data.cellText[data.CellIndex(col, r)] = QStringLiteral("c%1r%2").arg(col).arg(r);
        ASSERT_TRUE(Open(data, false, QString::fromUtf8(c.name) + QStringLiteral(".QXR")));
        if (c.byRows) {
            ASSERT_TRUE(Press(report::ID_PRINT_BY_ROWS));
        }
        if (c.byColumns) {
            ASSERT_TRUE(Press(report::ID_PRINT_BY_COLUMNS));
        }
        ASSERT_EQ(doc->bPrintByRows, c.byRows);
        ASSERT_EQ(doc->bPrintByColumns, c.byColumns);
        const QString pdf = Print(QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
        const QStringList pages = PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), c.pages);
        CIntRect body;
        doc->GetBodyRange(body);
        // A fixed cell on every page, a body cell on one; nothing twice on a page.
        QStringList all;
        for (const QString& page : pages) {
            const QStringList words = page.simplified().split(u' ');
            for (int r = 0; r < c.rows; ++r)
                for (int col = 0; col < c.columns; ++col) {
                    const bool fixed = r < body.top || r >= body.bottom;
                    const QString name = QStringLiteral("c%1r%2").arg(col).arg(r);
                    if (fixed) {
                        EXPECT_EQ(words.count(name), 1) << name.toStdString();
                    } else {
                        EXPECT_LE(words.count(name), 1) << name.toStdString();
                    }
                }
            all << words;
        }
        for (int r = body.top; r < body.bottom; ++r)
            for (int col = 0; col < c.columns; ++col)
                EXPECT_EQ(all.count(QStringLiteral("c%1r%2").arg(col).arg(r)), 1) << r;
        EXPECT_TRUE(messages.Texts().isEmpty());
        // Closed by the File menu, nothing asked.
        QPointer<CVoduChildFrm> closing = frame;
        ASSERT_TRUE(Press(ui::ID_FILE_CLOSE));
        QTRY_VERIFY(closing.isNull() || !closing->isVisible());
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

namespace {

// A report printed in the Chinese fonts most desktops have reads back as printed, its page
// numbers after a letter too.
TEST_F(ReportPrintingTest, AReportReadsBackAsPrintedInNotoFonts) {
    NotoCjkFonts noto;
    ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();
    CVoduData data = ThreePageReport();
    data.cellText[data.CellIndex(0, 0)] = QStringLiteral("资产负债表（银行存款）");
    data.cellText[data.CellIndex(1, 1)] = QStringLiteral("A") + kPageNumber + u'/' + kPageCount;
    data.cellText[data.CellIndex(0, 2)] = QStringLiteral("库存现金");
    data.cellText[data.CellIndex(1, 2)] = QStringLiteral("1,234,567.89");
    data.cellText[data.CellIndex(0, 3)] = QStringLiteral("日月方目示行入户用");
    data.cellText[data.CellIndex(1, 3)] = QStringLiteral("第A003(1/3)号");
    ASSERT_TRUE(Open(data));
    const QString pdf = Print(QStringLiteral("noto.pdf"));
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (const QString& expected :
         {QStringLiteral("资产负债表（银行存款）"), QStringLiteral("库存现金"),
          QStringLiteral("1,234,567.89"), QStringLiteral("日月方目示行入户用"),
          QStringLiteral("第A003(1/3)号"), QStringLiteral("A1/3")})
        EXPECT_TRUE(pages[0].contains(expected)) << expected.toStdString() << "\n"
                                                 << pages[0].toStdString();
    EXPECT_TRUE(pages[2].contains(QStringLiteral("A3/3"))) << pages[2].toStdString();
    EXPECT_EQ(PdfRadicals(pdf), QString());
}

}  // namespace
