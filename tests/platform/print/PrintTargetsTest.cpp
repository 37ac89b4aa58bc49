// Where a printout goes: printing directly to PDF settings asks nothing and takes the next free
// file of the direct-print folder, while an ordinary printout still asks for the file.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/print/PrintHost.h"
#include "platform/print/PrintInfo.h"
#include "platform/print/PrintTargets.h"

namespace {

using namespace platform::print;

TEST(PrintTargets, DirectPdfPrintsTakeTheNextFreeFileWithoutAsking) {
    QTemporaryDir dir;
    SetDirectPrintFolder(dir.filePath(QStringLiteral("打印")));
    PrintHost host;
    int width = 2100, length = 2970, dpi = 0;
    ASSERT_TRUE(host.SetupPrinterPaper(width, length, dpi, dpi));
    PrintInfo info;
    info.printer = host.GetPrinter();
    info.direct = true;
    ScriptedPrintTargets script;
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    const QString first = dir.filePath(QStringLiteral("打印/直接打印0001.pdf"));
    EXPECT_EQ(info.printer->outputFileName(), first);
    // A name stays taken once its file exists, also after a gap.
    for (const char* name : {"直接打印0001.pdf", "直接打印0003.pdf"}) {
        QFile file(dir.filePath(QStringLiteral("打印/") + QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    EXPECT_EQ(info.printer->outputFileName(),
              dir.filePath(QStringLiteral("打印/直接打印0002.pdf")));
    EXPECT_TRUE(script.Asked().empty());

    info.direct = false;
    script.PrintToPdf(dir.filePath(QStringLiteral("asked.pdf")));
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    EXPECT_EQ(script.Asked(), std::vector<PrintQuestion>{PrintQuestion::PdfFile});
    EXPECT_EQ(info.printer->outputFileName(), dir.filePath(QStringLiteral("asked.pdf")));

    // A folder that cannot be made stops the printout.
    SetDirectPrintFolder(QStringLiteral("/proc/no/such/folder"));
    info.direct = true;
    EXPECT_FALSE(ChoosePrintTarget(info, nullptr));
    SetDirectPrintFolder(QString());
}

}  // namespace
