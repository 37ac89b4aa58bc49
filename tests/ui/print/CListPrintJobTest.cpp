// Printing a list as a ruled table: pages as the layout gives them, title, page head and page
// foot on every page, an empty list as one page of empty grid, the settings that would divide
// by zero refused, landscape paper, Chinese fonts embedded, and a picture of a printed page.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/print/PrintTargets.h"
#include "tests/core/data/ParamTableFixture.h"
#include "tests/support/NotoCjkFonts.h"
#include "tests/ui/print/PdfProbe.h"
#include "tests/ui/print/TestPrintHosts.h"
#include "ui/print/CListPrintJob.h"
#include "ui/print/ListPrintSource.h"

namespace {

using platform::app::ScriptedMessages;
using platform::print::ID_FILE_PRINT;
using platform::print::ScriptedPrintTargets;

constexpr int kJobPrintId = 4001;
// Rows on an A4 page with the default settings: (2970 - 400 - 80 - 80 - 120 - 80) / 80.
constexpr int kRowsPerA4Page = 27;

struct Column {
    QString heading;
    int width;
    int alignment;
};

// A list of the given columns whose rows are made by a function.
class TableSource : public ListPrintSource {
public:
    TableSource(std::vector<Column> columns, int rows,
                std::function<QString(int, int)> text = nullptr)
        : m_columns(std::move(columns)), m_rows(rows), m_text(std::move(text)) {}

    bool GetColumn(int column, int& alignment, int& width, QString& heading) const override {
        if (column < 0 || column >= int(m_columns.size())) return false;
        alignment = m_columns[size_t(column)].alignment;
        width = m_columns[size_t(column)].width;
        heading = m_columns[size_t(column)].heading;
        return true;
    }
    int GetItemCount() const override { return m_rows; }
    QString GetItemText(int item, int column) const override {
        if (m_text) return m_text(item, column);
        return column == 0 ? QStringLiteral("行%1").arg(item + 1)
                           : QStringLiteral("%1.00").arg((item + 1) * 10);
    }

private:
    std::vector<Column> m_columns;
    int m_rows;
    std::function<QString(int, int)> m_text;
};

const std::vector<Column> kTwoColumns = {{QStringLiteral("摘要"), 200, ListPrintSource::kLeft},
                                         {QStringLiteral("金额"), 100, ListPrintSource::kRight}};

class ListPrinting : public ::testing::Test {
protected:
    // Prints the list with the settings stored in the fixture's database; the PDF's path. The job
    // starts as a list's print command starts it (PrintRows), the one way into it.
    QString Print(const ListPrintSource& list,
                  const QString& title = QStringLiteral("现金日记账")) {
        const QString pdf = dir.filePath(QStringLiteral("list%1.pdf").arg(++printed));
        ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        CListPrintJob job;
        job.m_settings.printId = kJobPrintId;
        job.m_settings.texts[ListPrintInfo::kTitle] = title;
        job.SetList(&list);
        job.SetDatabase(fixture.db.get());
        job.OnFilePrint(ID_FILE_PRINT);
        asked = int(targets.Asked().size());
        return pdf;
    }
    void Store(const ListPrintInfo& info) {
        ListPrintInfo stored = info;
        stored.printId = kJobPrintId;
        stored.Save(*fixture.db);
    }

    ParamTableFixture fixture;
    QTemporaryDir dir;
    int printed = 0;
    int asked = 0;
};

// Horizontal rules crossed going down the table's first column of a rendered page, right of its
// texts: the frame's top and bottom and one rule under every row.
int RulesAcrossFirstColumn(const QString& png) {
    const QImage image(png);
    if (image.isNull()) return -1;
    // 60 millimetres from the paper's left edge (clear of title, heading and foot), in pixels at
    // 100 dots per inch.
    const int x = int(600 * 100 / 254.0);
    int rules = 0;
    bool inRule = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool dark = qGray(image.pixel(x, y)) < 128;
        if (dark && !inRule) ++rules;
        inRule = dark;
    }
    return rules;
}

TEST(ListPrintText, ExpandsPageNumbersAndSplitsLines) {
    const struct {
        const char* line;
        int page, pages;
        const char* printed;
    } cases[] = {
        {"   第 %0/%1 页", 1, 3, "   第 1/3 页"},
        {"%0%%1", 2, 5, "25"},  // a doubled % before the 1 still gives the number
        {"合计100%", 1, 1, "合计100"},
        {"%x%0", 4, 9, "x4"},
        {"无页码", 7, 8, "无页码"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CListPrintJob::ExpandPageNumbers(QString::fromUtf8(c.line), c.page, c.pages),
                  QString::fromUtf8(c.printed))
            << c.line;

    EXPECT_EQ(CListPrintJob::SplitAtLineBreaks(QString()), QStringList{QString()});
    EXPECT_EQ(CListPrintJob::SplitAtLineBreaks(QStringLiteral("甲\r\n乙")),
              (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    EXPECT_EQ(CListPrintJob::SplitAtLineBreaks(QStringLiteral("甲\r\n")),
              (QStringList{QStringLiteral("甲"), QString()}));
}

TEST_F(ListPrinting, AnEmptyListPrintsOnePageOfEmptyGrid) {
    const QString pdf = Print(TableSource(kTwoColumns, 0));
    ASSERT_EQ(ReadPdfInfo(pdf).pages, 1);
    const QString page = PdfPageTexts(pdf).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("现金日记账")));
    EXPECT_TRUE(page.contains(QStringLiteral("摘要")));
    EXPECT_TRUE(page.contains(QStringLiteral("第 1/1 页")));
    EXPECT_FALSE(page.contains(QStringLiteral("行1")));
    EXPECT_EQ(RulesAcrossFirstColumn(RenderPdfPage(pdf, 1, QStringLiteral("list_print_empty"))),
              kRowsPerA4Page + 2);
}

TEST_F(ListPrinting, PagesFollowTheRowsThatFit) {
    const struct {
        int rows;
        int pages;
    } cases[] = {{1, 1}, {kRowsPerA4Page, 1}, {kRowsPerA4Page + 1, 2}};
    for (const auto& c : cases) {
        const QString pdf = Print(TableSource(kTwoColumns, c.rows));
        EXPECT_EQ(ReadPdfInfo(pdf).pages, c.pages) << c.rows << " rows";
    }
    // The last page keeps the whole grid while only the rest of the rows fill it.
    const QString pdf = Print(TableSource(kTwoColumns, kRowsPerA4Page + 1));
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("行28")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("行27")));
    EXPECT_EQ(RulesAcrossFirstColumn(RenderPdfPage(pdf, 2, QStringLiteral("list_print_last"))),
              kRowsPerA4Page + 2);
}

TEST_F(ListPrinting, AThousandRowsPrintTitleHeadAndFootOnEveryPage) {
    ListPrintInfo info;
    info.texts[ListPrintInfo::kTitle] = QStringLiteral("会计科目");
    info.texts[ListPrintInfo::kPageHead] = QStringLiteral("编制单位：华东机械厂");
    Store(info);
    // Once settings are stored, their title replaces the list's own.
    const QString pdf = Print(TableSource(kTwoColumns, 1000), QStringLiteral("科目表"));
    const int pages = (1000 - 1) / kRowsPerA4Page + 1;
    ASSERT_EQ(pages, 38);
    EXPECT_EQ(ReadPdfInfo(pdf).pages, pages);
    const QStringList texts = PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QString& text = texts[page - 1];
        SCOPED_TRACE(page);
        EXPECT_TRUE(text.contains(QStringLiteral("会计科目")));
        EXPECT_TRUE(text.contains(QStringLiteral("编制单位：华东机械厂")));
        EXPECT_TRUE(text.contains(QStringLiteral("第 %1/38 页").arg(page)));
        const int first = (page - 1) * kRowsPerA4Page + 1;
        EXPECT_TRUE(text.contains(QStringLiteral("行%1 ").arg(first)));
        EXPECT_TRUE(text.contains(QStringLiteral("%1.00").arg(first * 10)));
    }
    EXPECT_TRUE(texts.last().contains(QStringLiteral("行1000")));
}

TEST_F(ListPrinting, SettingsThatWouldDivideByZeroAreRefused) {
    const struct {
        const char* what;
        int bodyRowHeight;
        int paperLength;
        std::vector<Column> columns;
        const char* message;
    } cases[] = {
        {"body row height 0", 0, 2970, kTwoColumns, "正文行高不能为0！"},
        {"columns of no width",
         80,
         2970,
         {{QStringLiteral("摘要"), 0, 0}, {QStringLiteral("金额"), 0, 1}},
         "列表栏目的总宽度为0，无法打印！"},
        {"no columns", 80, 2970, {}, "列表栏目的总宽度为0，无法打印！"},
        {"no row fits", 80, 800, kTwoColumns, "纸张长度太小！"},
    };
    for (const auto& c : cases) {
        ListPrintInfo info;
        info.rowHeights[ListPrintInfo::kBody] = c.bodyRowHeight;
        info.paperLength = c.paperLength;
        Store(info);
        ScriptedMessages messages;
        const QString pdf = Print(TableSource(c.columns, 5));
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(asked, 0) << c.what;
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
    }
}

TEST_F(ListPrinting, MarginsInsideThePrintersBorderAreNamedAndPrintingGoesOn) {
    BorderedPrinterHost host(250);
    InstalledPrintHost installed(host);
    ListPrintInfo info;
    info.margins[ListPrintInfo::kTop] = 300;
    info.margins[ListPrintInfo::kBottom] = 300;
    Store(info);
    ScriptedMessages messages;
    const QString pdf = Print(TableSource(kTwoColumns, 3));
    ASSERT_EQ(messages.Texts(), QStringList{QStringLiteral("左右边纸边距太小！")});
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
}

TEST_F(ListPrinting, LandscapeA4PrintsOnAWidePage) {
    ListPrintInfo info;
    info.orientation = 1;
    Store(info);
    const QString pdf = Print(TableSource(kTwoColumns, 40));
    const PdfInfo pdfInfo = ReadPdfInfo(pdf);
    // 297 by 210 millimetres in points; (2100 - 400 - 360) / 80 = 16 rows a page.
    EXPECT_NEAR(pdfInfo.pageSize.width(), 841.9, 1.0);
    EXPECT_NEAR(pdfInfo.pageSize.height(), 595.3, 1.0);
    EXPECT_EQ(pdfInfo.pages, 3);
}

TEST_F(ListPrinting, APrintedAccountListIsRuledAndChinese) {
    const std::vector<Column> columns = {
        {QStringLiteral("科目代码"), 90, ListPrintSource::kLeft},
        {QStringLiteral("科目名称"), 200, ListPrintSource::kLeft},
        {QStringLiteral("余额方向"), 70, ListPrintSource::kCentre},
        {QStringLiteral("期初余额"), 130, ListPrintSource::kRight}};
    const QStringList codes = {"1001", "1002", "1122", "1403", "1601", "2202", "2241", "4001"};
    const QStringList names = {"库存现金", "银行存款", "应收账款",   "原材料",
                               "固定资产", "应付账款", "其他应付款", "实收资本"};
    const QStringList amounts = {"12,580.00",    "1,365,402.18", "286,300.00", "94,215.60",
                                 "2,480,000.00", "173,650.00",   "8,000.00",   "4,000,000.00"};
    ListPrintInfo info;
    info.texts[ListPrintInfo::kTitle] = QStringLiteral("会计科目余额表");
    info.texts[ListPrintInfo::kPageHead] =
        QStringLiteral("单位：华东机械厂\r\n会计期间：2007年1月");
    Store(info);
    const TableSource list(columns, int(codes.size()), [&](int item, int column) {
        switch (column) {
            case 0:
                return codes[item];
            case 1:
                return names[item];
            case 2:
                return item < 5 ? QStringLiteral("借") : QStringLiteral("贷");
            default:
                return amounts[item];
        }
    });
    const QString pdf = Print(list);
    const QString page = PdfPageTexts(pdf).value(0);
    EXPECT_TRUE(page.contains(QStringLiteral("会计科目余额表")));
    EXPECT_TRUE(page.contains(QStringLiteral("会计期间：2007年1月")));
    EXPECT_TRUE(page.contains(QStringLiteral("其他应付款")));
    EXPECT_TRUE(page.contains(QStringLiteral("4,000,000.00")));

    // Every font is embedded; the Chinese texts use an installed Chinese font.
    const QStringList fonts = PdfFonts(pdf);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) EXPECT_TRUE(font.contains(QStringLiteral(" yes ")));
    EXPECT_TRUE(fonts.join(QString()).contains(QStringLiteral("CID TrueType")));
    EXPECT_FALSE(RenderPdfPage(pdf, 1, QStringLiteral("list_print_accounts")).isEmpty());
}

}  // namespace

namespace {

// The text layer of a list printed in the Chinese fonts most desktops have reads as the list: the
// ideographs Noto draws with a radical's glyph, the digits after a letter, grouped amounts.
TEST_F(ListPrinting, TheTextLayerReadsAsPrintedInNotoFonts) {
    NotoCjkFonts noto;
    ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();
    const QStringList memos = {QStringLiteral("库存现金"), QStringLiteral("银行存款"),
                               QStringLiteral("收款人"), QStringLiteral("日月方目示行入户用"),
                               QStringLiteral("第A003(1/3)号")};
    TableSource list(kTwoColumns, int(memos.size()), [&](int row, int column) {
        return column == 0 ? memos[row] : QStringLiteral("1,234,567.89");
    });
    const QString pdf = Print(list, QStringLiteral("银行存款日记账"));
    const QString text = PdfPageTexts(pdf).join(QString());
    for (const QString& expected :
         memos + QStringList{QStringLiteral("银行存款日记账"), QStringLiteral("1,234,567.89"),
                             QStringLiteral("A003"), QStringLiteral("1/3")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_EQ(PdfRadicals(pdf), QString());
    EXPECT_TRUE(PdfFonts(pdf).join(u'\n').contains(QStringLiteral("NotoSansCJKsc")))
        << PdfFonts(pdf).join(u'\n').toStdString();
}

}  // namespace
