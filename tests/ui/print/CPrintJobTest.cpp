// The print job base: print fields as stored and as printed, the paper size row, and the print
// loop (page order, cancelling, no printer, a document that cannot start, the document name).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/print/PrintTargets.h"
#include "tests/core/data/ParamTableFixture.h"
#include "tests/support/NotoCjkFonts.h"
#include "tests/ui/print/PdfProbe.h"
#include "tests/ui/print/TestPrintHosts.h"
#include "ui/print/CPrintJob.h"

namespace {

using platform::app::ScriptedMessages;
using platform::print::ID_FILE_PRINT;
using platform::print::PrinterDC;
using platform::print::PrintInfo;
using platform::print::PrintQuestion;
using platform::print::ScriptedPrintTargets;

// Covers the path of a print field from its parameter row to the printed page. The first tests
// turn rows into PrintFieldItem objects and back, split texts into lines and keep fields and paper
// size in the table. The later ones run whole jobs: OnFilePrint prepares the job, calls
// OnBeginPrinting, then OnPrint for each page and finally OnEndPrinting, while
// ScriptedPrintTargets answers in place of the print dialogs. What was printed is judged by
// reading the PDF back. This helper builds an item from a bare value, always as field 7 named 金额.
PrintFieldItem FromStored(const QString& value) {
    CParamRow row;
    row.Set(12, 7, QStringLiteral("金额"), value);
    PrintFieldItem item;
    item.FromParamRow(row);
    return item;
}

TEST(PrintFieldItem, ReadsTheStoredValueAsFarAsItGoes) {
    // A value is a list of numbers, each ended by a blank, followed by the face. In "100 200" only
    // the 100 has a blank behind it, so x is 100 and y stays 0. The sixth number is print width
    // times ten plus underline: 121 gives width 12 with underline, 30 gives width 3 without.
    const struct {
        const char* stored;
        int x, y, height, weight, italic, underline, printWidth;
        const char* face;
    } cases[] = {
        {"100 200 20 700 1 121 黑体", 100, 200, 20, 700, 1, 1, 12, "黑体"},
        // No blank after the sixth number: it is not taken, nor is the face.
        {"100 200 20 700 1 121", 100, 200, 20, 700, 1, 0, 0, "宋体"},
        {"100 200", 100, 0, 16, 400, 0, 0, 0, "宋体"},
        {"", 0, 0, 16, 400, 0, 0, 0, "宋体"},
        // Blanks inside the face stay; those in front of it go.
        {"5 6 16 400 0 30   仿宋_GB2312 X", 5, 6, 16, 400, 0, 0, 3, "仿宋_GB2312 X"},
        // A number that does not read keeps the reset value.
        {"x 6 16 400 0 0 楷体_GB2312", 0, 6, 16, 400, 0, 0, 0, "楷体_GB2312"},
    };
    for (const auto& c : cases) {
        const PrintFieldItem item = FromStored(QString::fromUtf8(c.stored));
        SCOPED_TRACE(c.stored);
        // Number and name come from the row's own columns, so they must be right even where the
        // value is empty or unreadable.
        EXPECT_EQ(item.number, 7);
        EXPECT_EQ(item.name, QStringLiteral("金额"));
        EXPECT_EQ(item.x, c.x);
        EXPECT_EQ(item.y, c.y);
        EXPECT_EQ(item.fontHeight, c.height);
        EXPECT_EQ(item.weight, c.weight);
        EXPECT_EQ(item.italic, c.italic);
        EXPECT_EQ(item.underline, c.underline);
        EXPECT_EQ(item.printWidth, c.printWidth);
        EXPECT_EQ(item.faceName, QString::fromUtf8(c.face));
    }

    // Writing must put width and underline together again as 12 * 10 + 1 = 121, so that an item
    // read and saved unchanged leaves the same value.
    PrintFieldItem item = FromStored(QStringLiteral("100 200 20 700 1 121 黑体"));
    CParamRow row;
    item.ToParamRow(row);
    EXPECT_EQ(row.CsVal, QStringLiteral("100 200 20 700 1 121 黑体"));
    EXPECT_EQ(row.CsN, 7);
}

TEST(PrintFieldItem, SplitsLinesByGbkWidthWithoutCuttingACharacter) {
    // The width counts GBK bytes, two for a Chinese character, and 0 means no splitting. With
    // width 3, "中" fills two bytes and the next character would make four, so it starts a new
    // line, while "a中" fits exactly. Width 1 still takes two bytes a line, or a Chinese character
    // could never be placed. An empty text counts as one empty line.
    const struct {
        int number;
        const char* text;
        int printWidth;
        QStringList lines;
    } cases[] = {
        {1, "一段很长很长的文字不会换行", 0, {"一段很长很长的文字不会换行"}},
        {1, "abcde", 1, {"ab", "cd", "e"}},
        {1, "中文字", 3, {"中", "文", "字"}},
        {1, "a中b", 3, {"a中", "b"}},
        {1, "ab中文", 4, {"ab中", "文"}},
        {1, "", 5, {""}},
        // A user field prints its name, not a value.
        {1000, "收款人", 0, {"收款人"}},
    };
    for (const auto& c : cases) {
        PrintFieldItem item;
        item.number = c.number;
        // The member that must not be printed gets a different text, 名称 or 值, so that taking the
        // wrong one shows up in the lines.
        item.name = c.number >= 1000 ? QString::fromUtf8(c.text) : QStringLiteral("名称");
        item.valueText = c.number >= 1000 ? QStringLiteral("值") : QString::fromUtf8(c.text);
        item.printWidth = c.printWidth;
        CTextArray lines;
        EXPECT_EQ(item.SplitLines(lines), int(c.lines.size())) << c.text;
        EXPECT_EQ(lines.Texts(), c.lines) << c.text;
    }
    // Three lines of 50 units start 50 above the field's place, so the block centres on it.
    EXPECT_EQ(CPrintJob::FirstLineTop(1000, 3, 50), 950);
    // A single line has nothing to centre: the shift is (1 - 1) * 50 / 2 = 0, against (3 - 1) * 50
    // / 2 = 50 for the three lines above.
    EXPECT_EQ(CPrintJob::FirstLineTop(1000, 1, 50), 1000);
}

TEST(PrintFieldItem, WritesAndReadsTheFieldsOfAForm) {
    ParamTableFixture fixture;
    PrintFieldItem amount;
    amount.number = 3;
    amount.name = QStringLiteral("金额");
    amount.x = 1200;
    amount.y = 340;
    amount.printWidth = 14;
    amount.underline = 1;
    // The copy takes over place, width and underline, so the two fields differ only in number,
    // name and face.
    PrintFieldItem payee = amount;
    payee.number = 1001;
    payee.name = QStringLiteral("收款人");
    payee.faceName = QStringLiteral("楷体_GB2312");
    // The higher number is written first, so that the order of ReadAll cannot be mistaken for the
    // order of writing.
    payee.Write(31, fixture.db.get());
    amount.Write(31, fixture.db.get());
    CPrintJob job;
    // The paper size is kept under the same form as field number 0. Saving it here shows that
    // ReadAll leaves it out and still counts two fields.
    job.SavePaperSize(31, fixture.db.get());

    PrintFieldArray fields;
    EXPECT_EQ(PrintFieldItem::ReadAll(31, fields, fixture.db.get()), 2);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].number, 3);  // in field order; the paper row is no field
    EXPECT_EQ(fields[0].printWidth, 14);
    EXPECT_EQ(fields[0].underline, 1);
    EXPECT_EQ(fields[1].faceName, QStringLiteral("楷体_GB2312"));

    PrintFieldItem read;
    EXPECT_EQ(read.Read(31, 1001, fixture.db.get()), 1);
    EXPECT_EQ(read.name, QStringLiteral("收款人"));
    // Read returns 1 for a field found, 0 for a missing one and -1 without a database. A miss also
    // resets the item, so number is 0 and no longer the 1001 of the read before.
    EXPECT_EQ(read.Read(31, 5, fixture.db.get()), 0);
    EXPECT_EQ(read.number, 0);
    EXPECT_EQ(read.Read(31, 3, nullptr), -1);
}

TEST(CPrintJob, KeepsOnePaperSizeRowPerForm) {
    ParamTableFixture fixture;
    CPrintJob job;
    job.m_paperWidth = 1840;
    job.m_paperLength = 2600;
    job.SavePaperSize(8, fixture.db.get());
    // Saving twice must replace the row. ReadParams returns 1 below, where a plain insert would
    // have left two rows for form 8.
    job.SavePaperSize(8, fixture.db.get());
    CParamRow row(fixture.db.get());
    EXPECT_EQ(row.GetValueText(8, 0), QStringLiteral("1840 2600"));
    CParamRowArray rows;
    EXPECT_EQ(row.ReadParams(8, rows), 1);
    EXPECT_EQ(rows[0].CsNa, QStringLiteral("纸张尺寸"));

    CPrintJob loaded;
    loaded.LoadPaperSize(8, fixture.db.get());
    EXPECT_EQ(loaded.m_paperWidth, 1840);
    EXPECT_EQ(loaded.m_paperLength, 2600);

    // A missing row or a value that does not read leaves the size as it was.
    fixture.Insert(9, 0, QStringLiteral("纸张尺寸"), QStringLiteral("宽 长"));
    CPrintJob unchanged;
    // Form 9 has a row without numbers and form 10 has no row. Both loads run on one job, which
    // must still hold its initial 2100 x 2970 afterwards.
    unchanged.LoadPaperSize(9, fixture.db.get());
    unchanged.LoadPaperSize(10, fixture.db.get());
    EXPECT_EQ(unchanged.m_paperWidth, 2100);
    EXPECT_EQ(unchanged.m_paperLength, 2970);
}

// The tests start a job as the program's code does (a list's or a form's print command, the
// print field list's test print): a job is no window, and no key or click reaches it but through
// those commands, which their own tests press.
// A job of `pages` pages that prints its page number and notes what the loop asked of it.
class PagedJob : public CPrintJob {
public:
    explicit PagedJob(int pages) : m_pages(pages) {}
    // Returning false ends the job before OnBeginPrinting. The paper is set up first, and the page
    // range is filled in before DoPreparePrinting is called, because the pages chosen are later
    // held within it. The page count is narrowed to 16 bits, which is ample for these tests.
    bool OnPreparePrinting(PrintInfo& info) override {
        if (!SetupPrinterPaper(m_paperWidth, m_paperLength)) return false;
        info.minPage = 1;
        info.maxPage = quint16(m_pages);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(PrinterDC&, PrintInfo&) override { calls << QStringLiteral("begin"); }
    // Runs once for each page. It notes whether the main window is enabled at that moment, since
    // the state can no longer be seen once OnFilePrint has returned. Without a main window the
    // flag becomes false as well.
    void OnPrint(PrinterDC& dc, PrintInfo& info) override {
        QWidget* main = platform::print::GetPrintHost().GetMainWindow();
        mainWindowEnabledWhilePrinting = main && main->isEnabled();
        dc.Painter().setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 24));
        dc.Painter().drawText(400, 400, QStringLiteral("第%1页").arg(info.currentPage));
        calls << QStringLiteral("page %1").arg(info.currentPage);
    }
    void OnEndPrinting(PrinterDC&, PrintInfo&) override { calls << QStringLiteral("end"); }

    QStringList calls;
    // Starts as true, so a job that never reaches OnPrint cannot pass a test that expects false.
    bool mainWindowEnabledWhilePrinting = true;

private:
    int m_pages;
};

// Gives one entry for each PDF page in document order, so the list shows the order of printing as
// well as the pages printed. Blanks around the text are dropped.
QStringList PageNumbersPrinted(const QString& pdf) {
    QStringList numbers;
    for (const QString& page : PdfPageTexts(pdf)) numbers << page.trimmed();
    return numbers;
}

TEST(CPrintJob, PrintsThePagesInTheOrderChosen) {
    QTemporaryDir dir;
    const struct {
        int from, to;
        QStringList pages;
    } cases[] = {
        {0, 0, {"第1页", "第2页", "第3页"}},
        {3, 1, {"第3页", "第2页", "第1页"}},  // a to-page before the from-page: backwards
        {2, 3, {"第2页", "第3页"}},
        {2, 9, {"第2页", "第3页"}},  // clamped to the pages there are
    };
    int run = 0;
    for (const auto& c : cases) {
        // Each case writes a file of its own, so a run that prints nothing cannot pass on the PDF
        // of the case before.
        const QString pdf = dir.filePath(QStringLiteral("pages%1.pdf").arg(run++));
        ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf, c.from, c.to);
        PagedJob job(3);
        job.OnFilePrint(ID_FILE_PRINT);
        EXPECT_EQ(targets.Asked(), std::vector<PrintQuestion>{PrintQuestion::PdfFile});
        EXPECT_EQ(PageNumbersPrinted(pdf), c.pages) << c.from << "-" << c.to;
        // Whatever the page order, begin and end must enclose the page calls, since a job may
        // prepare in the one what it uses in OnPrint and clears in the other.
        EXPECT_EQ(job.calls.first(), QStringLiteral("begin"));
        EXPECT_EQ(job.calls.last(), QStringLiteral("end"));
    }
}

TEST(CPrintJob, AJobWithoutFieldsPrintsOneEmptyPage) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    CPrintJob job;
    job.OnFilePrint(ID_FILE_PRINT);
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
    EXPECT_EQ(PdfPageTexts(pdf).join(QString()).trimmed(), QString());
}

TEST(CPrintJob, PrintsFieldsAtTheirPlacesInChineseFonts) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cheque.pdf"));
    CPrintJob job;
    PrintFieldItem payee;
    payee.number = 1001;
    payee.name = QStringLiteral("收款人：华东机械厂");
    payee.x = 200;
    payee.y = 300;
    PrintFieldItem amount;
    amount.number = 2;
    amount.valueText = QStringLiteral("壹万贰仟元整");
    amount.x = 200;
    amount.y = 800;
    amount.printWidth = 4;  // two characters a line
    amount.faceName = QStringLiteral("黑体");
    // The two fields take different paths: 1001 is a user field and prints its name, while field 2
    // prints its valueText. At width 4 the six characters of the amount break into 壹万, 贰仟 and 元整.
    job.m_printFields = {payee, amount};
    ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    job.OnFilePrint(ID_FILE_PRINT);

    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = pages[0].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList trimmed;
    for (const QString& line : lines) trimmed << line.trimmed();
    EXPECT_EQ(trimmed, (QStringList{QStringLiteral("收款人：华东机械厂"), QStringLiteral("壹万"),
                                    QStringLiteral("贰仟"), QStringLiteral("元整")}));
    const QStringList fonts = PdfFonts(pdf);
    // The list must not be empty before first() is called on the next line, so this check stops
    // the test.
    ASSERT_FALSE(fonts.isEmpty());
    EXPECT_TRUE(fonts.first().contains(QStringLiteral(" yes "))) << fonts.first().toStdString();
}

TEST(CPrintJob, CancellingOrNoPrinterPrintsNothing) {
    QTemporaryDir dir;
    {
        ScriptedMessages messages;
        ScriptedPrintTargets targets;
        targets.Cancel();
        PagedJob job(2);
        job.OnFilePrint(ID_FILE_PRINT);
        // The one question was put and declined. Cancelling is the user's own choice, so it ends
        // the job silently, with neither a callback nor a message.
        EXPECT_EQ(targets.Asked().size(), 1u);
        EXPECT_TRUE(job.calls.isEmpty());
        EXPECT_TRUE(messages.Shown().empty());
    }
    {
        NoPrinterHost host;
        // Declared after the host, so it is destroyed first and never outlives the host it refers
        // to. The block ends both before another test runs.
        InstalledPrintHost installed(host);
        ScriptedMessages messages;
        ScriptedPrintTargets targets;
        PagedJob job(2);
        job.OnFilePrint(ID_FILE_PRINT);
        // A missing printer is found before any question is put, so the user does not choose
        // settings for a job that cannot run.
        EXPECT_TRUE(targets.Asked().empty());
        EXPECT_TRUE(job.calls.isEmpty());
        ASSERT_EQ(messages.Texts(), QStringList{QStringLiteral("未安装打印机！")});
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    }
}

TEST(CPrintJob, ADocumentThatCannotStartIsReportedAndEnded) {
    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedPrintTargets targets;
    // The folder in this path does not exist, so the file cannot be created and the document fails
    // to start.
    targets.PrintToPdf(dir.filePath(QStringLiteral("没有的文件夹/out.pdf")));
    PagedJob job(2);
    job.OnFilePrint(ID_FILE_PRINT);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("无法启动打印作业。")});
    // OnBeginPrinting has already run when the start fails, so OnEndPrinting must still follow, or
    // whatever a job set up there would stay behind. No page call may come between them.
    EXPECT_EQ(job.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));
}

TEST(CPrintJob, TheMainWindowNamesTheDocumentAndRestsWhilePagesPrint) {
    // 30 bytes, then a double-byte character from byte 31 on: the printer's job name keeps 30
    // bytes; a PDF file's title is the whole caption.
    const QString thirty = QStringLiteral("Qelmar财务软件 - 2007年度账套A");
    const QString caption = thirty + QStringLiteral("中文");
    EXPECT_EQ(platform::print::PrintDocumentName(caption), thirty);
    // The name may be 31 bytes long. B fits as byte 31 and C is cut, whereas 中 in the line above
    // would need bytes 31 and 32 and is dropped whole, not halved.
    EXPECT_EQ(platform::print::PrintDocumentName(thirty + QStringLiteral("BC")),
              thirty + QStringLiteral("B"));

    QMainWindow main;
    main.setWindowTitle(caption);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("named.pdf"));
    ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    PagedJob job(1);
    job.OnFilePrint(ID_FILE_PRINT);
    EXPECT_EQ(ReadPdfInfo(pdf).title, caption);
    // The flag would also be false without a main window, but the title checked above shows that
    // this window was found. Enabling it again afterwards matters just as much, or the program
    // would stay locked after printing.
    EXPECT_FALSE(job.mainWindowEnabledWhilePrinting);
    EXPECT_TRUE(main.isEnabled());
}

}  // namespace

namespace {

// Fields on a pre-printed form in the Chinese fonts most desktops have: the text layer holds the
// fields as printed, in the serif and the sans face.
TEST(CPrintJob, FieldsReadBackAsPrintedInNotoFonts) {
    NotoCjkFonts noto;
    ASSERT_TRUE(noto.Installed()) << noto.Missing().toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cheque.pdf"));
    CPrintJob job;
    // The characters of the last text have look-alikes among the Unicode Kangxi radicals. Where a
    // font uses one glyph for both, a PDF's text layer can return the radical, which looks the
    // same but does not compare equal.
    const QStringList texts = {QStringLiteral("收款人：库存现金"), QStringLiteral("第A003(1/3)号"),
                               QStringLiteral("1,234,567.89"),
                               QStringLiteral("日月方目示行入户用")};
    for (int i = 0; i < int(texts.size()); ++i) {
        PrintFieldItem field;
        // Numbers from 1001 up make these user fields, so each prints its name and needs no
        // valueText.
        field.number = 1001 + i;
        field.name = texts[i];
        field.x = 200;
        // The fields stand 300 units apart, at 300, 600, 900 and 1200, so their texts do not
        // overlap. Even indexes take 宋体 and odd ones 黑体, which puts two texts in each face.
        field.y = 300 + 300 * i;
        field.faceName = i % 2 ? QStringLiteral("黑体") : QStringLiteral("宋体");
        job.m_printFields.push_back(field);
    }
    ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    job.OnFilePrint(ID_FILE_PRINT);
    const QString text = PdfPageTexts(pdf).join(QString());
    for (const QString& expected : texts)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_EQ(PdfRadicals(pdf), QString());
}

}  // namespace
