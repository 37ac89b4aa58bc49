// The device context and the PDF host: exact paper sizes without a border, the page steps, an
// aborted document leaving no file behind, a PDF replaced only once written whole, and a file that
// cannot be written or mended reported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/print/PdfTextLayer.h"
#include "platform/print/PrintHost.h"
#include "platform/print/PrinterDC.h"

namespace {

using platform::print::PrinterDC;
using platform::print::PrintHost;

TEST(PdfPrintHost, GivesThePaperAskedForWithoutABorder) {
    PrintHost host;
    EXPECT_EQ(host.GetPrinter(), nullptr);
    const struct {
        int width, length;
    } cases[] = {{2100, 2970}, {1840, 2600}, {3556, 2794}, {1000, 800}};
    for (const auto& c : cases) {
        int width = c.width;
        int length = c.length;
        int dpiX = 0;
        int dpiY = 0;
        ASSERT_TRUE(host.SetupPrinterPaper(width, length, dpiX, dpiY));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(dpiX, PrintHost::kPdfResolution);
        EXPECT_EQ(dpiY, PrintHost::kPdfResolution);
        EXPECT_EQ(host.GetPrinterOffsetX(), 0);
        PrinterDC dc(*host.GetPrinter());
        EXPECT_NEAR(dc.HorizontalSizeMM(), c.width / 10.0, 0.5) << c.width;
        EXPECT_NEAR(dc.VerticalSizeMM(), c.length / 10.0, 0.5) << c.length;
        EXPECT_EQ(dc.LogicalPixelsX(), PrintHost::kPdfResolution);
    }
    int width = 2100;
    int length = 2970;
    int dpi = 0;
    host.SetupPrinterPaper(width, length, dpi, dpi);
    host.SetPrintOrientation(true);
    EXPECT_EQ(PrinterDC(*host.GetPrinter()).HorizontalSizeMM(), 297);
    EXPECT_FALSE(host.SetupPrinterPaper(width = 0, length, dpi, dpi));
}

TEST(PrinterDC, AnAbortedDocumentLeavesNoFile) {
    QTemporaryDir dir;
    PrintHost host;
    int width = 2100;
    int length = 2970;
    int dpi = 0;
    ASSERT_TRUE(host.SetupPrinterPaper(width, length, dpi, dpi));
    QPrinter& printer = *host.GetPrinter();

    {
        PrinterDC dc(printer);
        printer.setOutputFileName(QString());
        EXPECT_FALSE(dc.StartDoc(QStringLiteral("无文件")));
        EXPECT_EQ(dc.StartPage(), -1);
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("aborted.pdf"));
    printer.setOutputFileName(pdf);
    {
        PrinterDC dc(printer);
        ASSERT_TRUE(dc.StartDoc(QStringLiteral("凭证")));
        EXPECT_EQ(dc.EndPage(), -1);  // no page started yet
        EXPECT_EQ(dc.StartPage(), 1);
        EXPECT_EQ(dc.StartPage(), -1);  // one page at a time
        dc.Painter().drawText(100, 100, QStringLiteral("半页"));
        dc.AbortDoc();
        EXPECT_FALSE(dc.IsPrinting());
    }
    EXPECT_FALSE(QFile::exists(pdf));

    {
        PrinterDC dc(printer);
        ASSERT_TRUE(dc.StartDoc(QStringLiteral("凭证")));
        EXPECT_EQ(dc.StartPage(), 1);
        EXPECT_EQ(dc.EndPage(), 1);
        EXPECT_EQ(dc.StartPage(), 1);
        EXPECT_EQ(dc.EndPage(), 1);
        dc.EndDoc();
    }
    EXPECT_TRUE(QFile::exists(pdf));
}

// A printout replaces an earlier file of its name only once it is whole: an aborted one leaves the
// earlier file as it was, and one whose file cannot take its place says so and leaves nothing.
TEST(PrinterDC, APdfReplacesItsFileOnlyWhenWrittenWhole) {
    QTemporaryDir dir;
    PrintHost host;
    int width = 2100, length = 2970, dpi = 0;
    ASSERT_TRUE(host.SetupPrinterPaper(width, length, dpi, dpi));
    QPrinter& printer = *host.GetPrinter();
    const QString pdf = dir.filePath(QStringLiteral("凭证.pdf"));
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    printer.setOutputFileName(pdf);
    {
        PrinterDC dc(printer);
        ASSERT_TRUE(dc.StartDoc(QStringLiteral("凭证")));
        EXPECT_EQ(dc.StartPage(), 1);
        dc.Painter().drawText(100, 100, QStringLiteral("半页"));
        dc.AbortDoc();
    }
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "earlier");
    kept.close();
    EXPECT_EQ(printer.outputFileName(), pdf);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A folder of the name cannot be replaced by the file.
    const QString folder = dir.filePath(QStringLiteral("账簿.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/内容")));
    printer.setOutputFileName(folder);
    PrinterDC dc(printer);
    ASSERT_TRUE(dc.StartDoc(QStringLiteral("账簿")));
    EXPECT_EQ(dc.StartPage(), 1);
    EXPECT_EQ(dc.EndPage(), 1);
    EXPECT_FALSE(dc.EndDoc());
    EXPECT_TRUE(dc.ErrorText().contains(QStringLiteral("账簿.pdf")))
        << dc.ErrorText().toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A file that is no PDF is refused with the reason and left as it was.
TEST(PdfTextLayer, AFileThatIsNoPdfIsRefusedAndLeftAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("坏.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no pdf");
    file.close();
    EXPECT_FALSE(platform::print::MendPdfTextLayer(path).isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "no pdf");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(
        platform::print::MendPdfTextLayer(dir.filePath(QStringLiteral("无.pdf"))).isEmpty());
}

}  // namespace
