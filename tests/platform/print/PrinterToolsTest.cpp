// Print scale and printer port helpers.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinterInfo>

#include "platform/print/PrinterTools.h"

namespace {

TEST(PrinterToolsTest, PrintScaleIsPixelsPerMillimetreOverFour) {
    EXPECT_EQ(platform::print::GetPrintScale(nullptr), 1);
    QImage screen(800, 600, QImage::Format_RGB32);
    EXPECT_EQ(platform::print::GetPrintScale(&screen), 1);

    const struct {
        int dpi;
        int scale;
    } cases[] = {{600, 5}, {1200, 11}, {72, 1}};
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(c.dpi);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        EXPECT_EQ(platform::print::GetPrintScale(&pdf), c.scale) << c.dpi << " dpi";
    }
}

TEST(PrinterToolsTest, APrinterThatIsNotThereHasNoPort) {
    QString port = QStringLiteral("stale");
    EXPECT_TRUE(platform::print::GetPrinterPort(QStringLiteral("没有这台打印机"), port));
    EXPECT_EQ(port, "");
}

// Machines without printers are normal, and the machines the tests run on have none: there the
// case is skipped, as the allowed skips of the suite gate say (tests/gate/AllowedSkips.h).
TEST(PrinterToolsTest, AnInstalledPrinterIsFoundByItsOwnName) {
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) GTEST_SKIP() << "no printer is set up on this machine";
    QString port;
    EXPECT_TRUE(platform::print::GetPrinterPort(printers.first().printerName(), port));
    EXPECT_EQ(port, printers.first().printerName());
}

}  // namespace
