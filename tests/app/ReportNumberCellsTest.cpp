// Numbers entered into the cells of a newcomer's report in the forms an input method gives them
// ("１２．５", "12。5", "－３", "１２３"), typed key by key, committed by the input method and
// pasted with Ctrl+V: the cell keeps the number, shows it in the number format its cells were
// given, and the report's sum function counts it. A text ("第１期", "１２月") stays as entered.

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "platform/app/MessageCodes.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "report/document/VoduDoc.h"
#include "report/format/FormatDialogs.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/ReportWindow.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/NumberEntry.h"

namespace report_number_cells {

using platform::app::IDOK;
using scenario::ActiveReportFrame;
using scenario::ClickCell;
using scenario::FirstPane;
using scenario::NewReportByHand;

QStringList Path(const char* menu, const char* item) {
    return {QString::fromUtf8(menu), QString::fromUtf8(item)};
}

CVoduDoc* DocumentOf(CVoduView* view) {
    return view ? dynamic_cast<CVoduDoc*>(view->GetDocument()) : nullptr;
}

// Chooses the menu item and answers the dialog it opens; the main window is active again after.
void ChooseWithDialog(CQvMainFrm* main, const QStringList& path,
                      const std::function<void(QWidget*)>& drive) {
    WithModalDialog([&] { ChooseMenuItem(main, path); }, drive);
    ShowActive(main);
}

void PressWithDialogs(CQvMainFrm* main, QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      const std::vector<std::function<void(QWidget*)>>& drivers) {
    EXPECT_EQ(WithModalDialogs([&] { QTest::keyClick(view, key, modifiers); }, drivers),
              int(drivers.size()));
    ShowActive(main);
}

void ClickArrow(QWidget* dialog, int spin) {
    auto* up = Control(dialog, spin)->findChild<QToolButton*>(QStringLiteral("up"));
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
}

TEST(ReportNumberCells, KeepTheNumbersOfAnInputMethodsFullWidthFormsOnEveryRoad) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    CQvMainFrm* main = scenario.Frame();
    ShowActive(main);
    const qsizetype messagesBefore = scenario.Messages().Texts().size();

    // A report of three columns, one for each road, and seven rows: four numbers and a text
    // entered, their sums, and a row to rest on.
    CVoduChildFrm* frame = NewReportByHand(scenario, 3, 7);
    ASSERT_NE(frame, nullptr);
    CVoduView* view = FirstPane(frame);
    CVoduDoc* mother = DocumentOf(view);
    ASSERT_NE(mother, nullptr);

    // The corner selects every cell; 格式 → 单元格数值格式... gives them three decimals.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ChooseWithDialog(main, Path("格式(&O)", "单元格数值格式..."), [](QWidget* dialog) {
        ClickArrow(dialog, CCellNumberFormatDlg::kMaximumSpin);
        ClickArrow(dialog, CCellNumberFormatDlg::kMinimumSpin);
        EXPECT_EQ(LineEdit(dialog, CCellNumberFormatDlg::kMinimum)->text(),
                  QStringLiteral("3 位小数"));
        ClickButton(dialog, IDOK);
    });
    ASSERT_EQ(mother->GetData().cellNumFmt.value(0), (CIntPair{3, 3}));

    // F4: each column's sum in row 6; F2 back to the texts.
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_F4);
    for (int column = 0; column < 3; ++column) {
        ClickCell(view, column, 5);
        const QChar letter(u'A' + column);
        PressKeys(view, QStringLiteral("sum(%1:%2)")
                            .arg(letter + QStringLiteral("1"), letter + QStringLiteral("5")));
    }
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_EQ(mother->GetCellLayer(2, 5, 1), QStringLiteral("sum(C1:C5)"));

    // Saved into the year file, closed; File New on it adds its first sub-table.
    PressWithDialogs(main, view, Qt::Key_S, Qt::ControlModifier, {[](QWidget* dialog) {
                         TypeInto(dialog, CReportSaveDlg::kMotherName, QStringLiteral("数字表"));
                         ClickButton(dialog, IDOK);
                     }});
    ASSERT_GT(mother->nNo, 0);
    ASSERT_TRUE(ChooseMenuItem(main, Path("文件(&F)", "关闭(&C)")));
    QTRY_VERIFY(main->IsModuleBarVisible());
    ChooseWithDialog(main, Path("文件(&F)", "新建(&N)"), [](QWidget* dialog) {
        TypeInto(dialog, CReportSaveDlg::kSubNo, QStringLiteral("1"));
        TypeInto(dialog, CReportSaveDlg::kSubName, QStringLiteral("一月"));
        ClickButton(dialog, IDOK);
    });
    frame = ActiveReportFrame(scenario);
    ASSERT_NE(frame, nullptr);
    view = FirstPane(frame);
    CVoduDoc* sub = DocumentOf(view);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->bSubTable, 1);
    ASSERT_EQ(sub->GetEditLayer(), 3);
    QTRY_VERIFY(view->hasFocus());

    // Column A typed, B committed, C pasted; every text into an empty cell clicked first.
    const char* const given[] = {"１２．５", "12。5", "－３", "１２３"};
    const char* const kept[] = {"12.5", "12.5", "-3", "123"};
    const char* const shown[] = {"12.500", "12.500", "-3.000", "123.000"};
    const EntryRoad roads[] = {EntryRoad::Typed, EntryRoad::Committed, EntryRoad::Pasted};
    const char* const texts[] = {"１２月", "第１期", "第１期"};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            ClickCell(view, column, row);
            EnterByRoad(view, roads[column], QString::fromUtf8(given[row]));
        }
        ClickCell(view, column, 4);
        EnterByRoad(view, roads[column], QString::fromUtf8(texts[column]));
    }
    ClickCell(view, 0, 6);

    // F5, 开始 and 确认 calculate the sums.
    PressWithDialogs(main, view, Qt::Key_F5, Qt::NoModifier, {[](QWidget* dialog) {
                         ClickButton(dialog, CReportCalcDlg::kGo);
                         ClickButton(dialog, CReportCalcDlg::kGo);
                     }});

    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(given[row]);
            EXPECT_EQ(sub->GetCellLayer(column, row, 3), QString::fromUtf8(kept[row]));
            EXPECT_EQ(DrawnCellText(view, column, row), QString::fromUtf8(shown[row]));
        }
        EXPECT_EQ(sub->GetCellLayer(column, 4, 3), QString::fromUtf8(texts[column]));
        EXPECT_EQ(DrawnCellText(view, column, 4), QString::fromUtf8(texts[column]));
        // 12.5 + 12.5 - 3 + 123; the text counts nothing.
        EXPECT_EQ(DrawnCellText(view, column, 5), QStringLiteral("145.000"));
    }
    EXPECT_EQ(scenario.Messages().Texts().mid(messagesBefore), QStringList());
}

}  // namespace report_number_cells
