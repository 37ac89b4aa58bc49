// The device context and the PDF host: exact paper sizes without a border, the page steps, and
// an aborted document leaving no file behind.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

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

}  // namespace
