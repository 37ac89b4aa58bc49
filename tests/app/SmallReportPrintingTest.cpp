// A newcomer's first report is small: two columns and four rows with the fixed bands a new report
// has (one column left and right, two rows on top, one below), so that its body has no column.
// Printing it with Ctrl+P, the menu item and the toolbar button, and printing its preview, give
// one page with every cell the screen shows; the report keeps the focus through a printout.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "platform/print/PrintTargets.h"
#include "report/document/VoduDoc.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/ReportWindow.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/PrintDriving.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/frames/CommandIds.h"

namespace small_report_printing {

using platform::print::PrintQuestion;
using platform::print::ScriptedPrintTargets;
using scenario::ClickCell;
using scenario::FirstPane;
using scenario::NewReportByHand;

QStringList Path(const char* menu, const char* item) {
    return {QString::fromUtf8(menu), QString::fromUtf8(item)};
}

// The name typed into a cell: its column letter and row number, "A1" to "B4".
QString Label(int column, int row) {
    return QChar(u'A' + column) + QString::number(row + 1);
}

TEST(ASmallReport, PrintsWhatTheScreenShowsOnEveryRoadAndInItsPreview) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);
    const qsizetype messagesBefore = scenario.Messages().Texts().size();

    CVoduChildFrm* frame = NewReportByHand(scenario, 2, 4);
    ASSERT_NE(frame, nullptr);
    CVoduView* view = FirstPane(frame);
    auto* doc = dynamic_cast<CVoduDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetData().rectStatic, (CIntRect{1, 2, 1, 1}));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column) {
            ClickCell(view, column, row);
            PressKeys(view, Label(column, row));
        }
    ClickCell(view, 0, 0);

    // Every cell once, on one page.
    const auto expectEveryCell = [](const QString& pdf) {
        ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        const QStringList pages = PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), 1);
        const QStringList words = pages[0].simplified().split(u' ');
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 2; ++column)
                EXPECT_EQ(words.count(Label(column, row)), 1)
                    << Label(column, row).toStdString() << ": " << pages[0].toStdString();
    };
    const struct {
        const char* name;
        std::function<void()> print;
    } roads[] = {
        {"Ctrl+P", [&] { QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier); }},
        {"menu", [&] { ASSERT_TRUE(ChooseMenuItem(main, Path("文件(&F)", "打印(&P)..."))); }},
        {"toolbar", [&] { ASSERT_TRUE(PressToolBarButton(main, ui::ID_FILE_PRINT)); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const QString pdf = Scenario::PdfPath(QStringLiteral("small-report-") + road.name);
        ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        // Back in the report after the last printout.
        ShowActive(main);
        ClickCell(view, 0, 0);
        QTRY_VERIFY(view->hasFocus());
        road.print();
        EXPECT_EQ(targets.Asked(), std::vector<PrintQuestion>{PrintQuestion::PdfFile});
        expectEveryCell(pdf);
        // The report keeps the focus through the printout: the next key goes on in it.
        QTRY_VERIFY(view->hasFocus());
    }

    // The preview, from the menu and from the toolbar, shows one page; its own print button
    // prints what it shows.
    const struct {
        const char* name;
        std::function<void()> open;
    } previews[] = {
        {"menu", [&] { ASSERT_TRUE(ChooseMenuItem(main, Path("文件(&F)", "打印预览(&V)"))); }},
        {"toolbar", [&] { ASSERT_TRUE(PressToolBarButton(main, ui::ID_FILE_PRINT_PREVIEW)); }},
    };
    for (const auto& road : previews) {
        SCOPED_TRACE(road.name);
        const QString pdf = Scenario::PdfPath(QStringLiteral("small-report-preview-") + road.name);
        int pages = 0;
        ShowActive(main);
        ClickCell(view, 0, 0);
        WithModalDialog(road.open, [&](QWidget* dialog) { pages = PrintFromPreview(dialog, pdf); });
        EXPECT_EQ(pages, 1);
        expectEveryCell(pdf);
    }
    EXPECT_EQ(scenario.Messages().Texts().mid(messagesBefore), QStringList());
}

}  // namespace small_report_printing
