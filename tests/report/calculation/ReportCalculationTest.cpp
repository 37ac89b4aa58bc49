// The report calculation: passes by label, counting that always ends a run, number formats of
// the results, the areas and their texts, dialog 834 driven by control id, and the command's
// write-back as one undo step.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "report/calculation/ReportAreas.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/calculation/ReportCalcRun.h"
#include "report/calculation/ReportRunCommands.h"
#include "tests/report/support/ReportRunFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

namespace {

using Trace = QList<std::pair<int, int>>;

class ReportCalcTest : public ReportRunFixture {
protected:
    // Prepares a traced run over the document.
    void Start() {
        run.m_bTrace = true;
        run.Prepare(doc);
    }
    QStringList Values() { return QStringList(run.Values()); }

    CReportCalcRun run;
};

}  // namespace

TEST_F(ReportCalcTest, LabelledFormulasRunInTheirPassWithTheValuesBeforeThem) {
    // A1:C1; C1 (label 1) reads A1 and B1, which pass 0 computes.
    MakeDoc(3, 1, 1, {"1+1", "3", "1:sum(A1:C1)"}, {"9", "9", "9"});
    Start();
    run.Run(false);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(run.m_trace, (Trace{{0, 0}, {0, 1}, {1, 2}}));
    // C1 summed the new values and its own old value.
    EXPECT_EQ(Values(), (QStringList{"2", "3", "14"}));

    // Label 2 alone: pass 1 evaluates nothing, pass 2 the labelled cell.
    MakeDoc(3, 1, 1, {"1", "2:5", "2"});
    Start();
    run.Run(false);
    EXPECT_EQ(run.m_trace, (Trace{{0, 0}, {0, 2}, {2, 1}}));
    EXPECT_EQ(Values(), (QStringList{"1", "5", "2"}));
}

TEST_F(ReportCalcTest, ResultsTakeTheCellsNumberFormat) {
    MakeDoc(6, 1, 1, {"1234.5", "1000000", "0.001", "{只有说明}", "  ", "\"文字\""},
            {"1", "1", "1", "7", "8", "1"});
    doc.GetData().cellNumFmt[2] = {0, 2};  // rounds to zero: empty
    Start();
    run.Run(false);
    EXPECT_EQ(Values(), (QStringList{"1234.5", "1000000", "", "", "8", "文字"}));
    // A blank formula is no formula and leaves its value; the last cell's hint is shown.
    EXPECT_EQ(run.m_strHint, QStringLiteral("正确!"));
}

TEST_F(ReportCalcTest, EveryRunEndsAndNoCellCountsTwice) {
    // Labels 0 and 5 with the first cell stepped over: the run ends after pass 5 and the
    // stepped-over cell keeps its value.
    MakeDoc(3, 1, 1, {"1", "5:6", "99:7"}, {"a", "b", "c"});
    Start();
    run.Step();
    EXPECT_EQ(run.m_strCell, QStringLiteral("B1"));
    run.Run(false);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(Values(), (QStringList{"a", "6", "7"}));
    EXPECT_EQ(run.m_trace, (Trace{{5, 1}, {99, 2}}));

    // A failing cell evaluated again on continuing counts once: B1's pass still comes.
    MakeDoc(2, 1, 1, {"1/0", "1:7"});
    Start();
    run.Run(true);
    EXPECT_EQ(run.m_strCell, QStringLiteral("A1"));
    EXPECT_EQ(run.m_strHint, QStringLiteral("除数为零！"));
    run.Run(true);
    EXPECT_EQ(run.m_strCell, QStringLiteral("A1"));  // stops on the same cell again
    EXPECT_FALSE(run.IsFinished());
    run.m_strFormula = QStringLiteral("4");  // the user's correction
    run.Run(true);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(Values(), (QStringList{"4", "7"}));
    EXPECT_EQ(run.m_formulas[0], QStringLiteral("4"));
}

TEST_F(ReportCalcTest, AreasComeFromTheSelectionExtraBlocksFirst) {
    MakeDoc(3, 10, 1, {"1", "2", "3", "4"});
    struct Case {
        int mode;
        QList<CIntRect> extra;
        CIntRect block;
        const char* text;
    };
    const Case cases[] = {
        {0, {}, {}, "全部：A1 至 C10"},
        {1, {}, {}, "单元格：B5"},
        {2, {}, {2, 3, 0, 1}, "单区域：A2 至 C4"},
        {2, {{0, 0, 0, 0}}, {1, 1, 2, 2}, "多区域：共 2 个区域"},
        {2, {}, {0, 0, 7, 20}, "全部：A1 至 C10"},  // cut to the report
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CVoduData& data = doc.GetData();
        data.nSelMode = c.mode;
        data.nCurCol = 1;
        data.nCurRow = 4;
        data.extraSelRects = c.extra;
        data.nSelFromCol = c.block.left;
        data.nSelFromRow = c.block.top;
        data.nSelToCol = c.block.right;
        data.nSelToRow = c.block.bottom;
        const QList<CIntRect> areas = ReportRunAreas(data);
        EXPECT_EQ(DescribeRunAreas(areas, 10, 3), QString::fromUtf8(c.text));
    }
    // Two areas: the extra block first, each from pass 0.
    MakeDoc(3, 1, 1, {"1:get(C1)+1", "1", "5"});
    SelectBlock(0, 0, 1, 0, {{2, 0, 2, 0}});
    Start();
    run.Run(false);
    EXPECT_EQ(run.m_trace, (Trace{{0, 2}, {0, 1}, {1, 0}}));
    EXPECT_EQ(Values(), (QStringList{"6", "1", "5"}));
}

TEST_F(ReportCalcTest, DialogPausesOnAFailingFormulaAndConfirmsAtTheEnd) {
    MakeDoc(3, 2, 1, {"1", "1/0", "3", "", "get(A1)*2"}, {"", "x"});
    CReportCalcDlg dialog(&doc);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("报表计算：") + doc.subPathName);
    auto* go = qobject_cast<QPushButton*>(Control(&dialog, CReportCalcDlg::kGo));
    const auto text = [&](int id) {
        QWidget* control = Control(&dialog, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
        return qobject_cast<QLabel*>(control)->text();
    };
    EXPECT_EQ(go->text(), QStringLiteral("&B.开始"));
    EXPECT_EQ(text(CReportCalcDlg::kArea), QStringLiteral("全部：A1 至 C2"));
    EXPECT_EQ(text(CReportCalcDlg::kCell), QStringLiteral("A1"));
    ClickButton(&dialog, CReportCalcDlg::kPauseOnError);
    ClickButton(&dialog, CReportCalcDlg::kGo);
    EXPECT_EQ(text(CReportCalcDlg::kCell), QStringLiteral("B1"));
    EXPECT_EQ(text(CReportCalcDlg::kHint), QStringLiteral("除数为零！"));
    EXPECT_EQ(go->text(), QStringLiteral("&C.继续"));
    ExpectScreenshot(&dialog, QStringLiteral("report_calculation_834"));
    // Continue without a correction: the same cell fails again.
    ClickButton(&dialog, CReportCalcDlg::kGo);
    EXPECT_EQ(text(CReportCalcDlg::kCell), QStringLiteral("B1"));
    auto* formula = qobject_cast<QLineEdit*>(Control(&dialog, CReportCalcDlg::kFormula));
    Retype(&dialog, CReportCalcDlg::kFormula, QStringLiteral("2"));
    ClickButton(&dialog, CReportCalcDlg::kGo);
    EXPECT_EQ(go->text(), QStringLiteral("&S.确认"));
    EXPECT_FALSE(Control(&dialog, CReportCalcDlg::kNext)->isEnabled());
    EXPECT_FALSE(formula->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    ClickButton(&dialog, CReportCalcDlg::kGo);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), platform::app::IDOK);
    EXPECT_EQ(QStringList(dialog.m_run.Values()), (QStringList{"1", "2", "3", "", "2", ""}));
    EXPECT_EQ(dialog.m_run.m_formulas[1], QStringLiteral("2"));
}

TEST_F(ReportCalcTest, NextRightAfterOpeningSkipsTheFirstCell) {
    MakeDoc(2, 1, 1, {"5", "6"}, {"a", "b"});
    CReportCalcDlg dialog(&doc);
    ShowActive(&dialog);
    ClickButton(&dialog, CReportCalcDlg::kNext);
    ClickButton(&dialog, CReportCalcDlg::kGo);
    EXPECT_EQ(QStringList(dialog.m_run.Values()), (QStringList{"a", "6"}));
    dialog.reject();
}

TEST_F(ReportCalcTest, ResultsAreWrittenAsOneUndoStepOverTheChangedArea) {
    // B2 and D5 change: one record over B2:D5, 0x03 for every other cell of it.
    MakeDoc(4, 5, 1, {});
    doc.SetEditLayer(1);
    QList<QString> values;
    doc.GetLayerArray(values, 3);
    values[1 + 1 * 4] = QStringLiteral("7");
    values[3 + 4 * 4] = QStringLiteral("8");
    QList<QString> formulas;
    doc.GetLayerArray(formulas, 1);
    const CVoduData before = doc.GetData();
    ASSERT_EQ(StoreRunResults(doc, ReportUndoRecord::kCalculation, &values, &formulas, 1), 1);
    EXPECT_EQ(doc.GetEditLayer(), 3);
    ASSERT_EQ(doc.undoStack.size(), 1);
    const ReportUndoRecord& record = doc.undoStack.back();
    EXPECT_EQ(record.kind, ReportUndoRecord::kCalculation);
    EXPECT_EQ(record.column, 1);
    EXPECT_EQ(record.row, 1);
    const QString same(QChar(0x03));
    const QString row = same + u'\t' + same + u'\t' + same + u'\n';
    EXPECT_EQ(record.text, before.CellText(1, 1) + u'\t' + same + u'\t' + same + u'\n' + row + row +
                               same + u'\t' + same + u'\t' + before.CellText(3, 4) + u'\n');
    // Undoing puts the old texts back.
    doc.GetData().PasteBlockText(record.text, record.column, record.row);
    EXPECT_EQ(doc.GetData().cellText, before.cellText);
    // Nothing changed: no record.
    EXPECT_EQ(StoreRunResults(doc, ReportUndoRecord::kAudit, nullptr, &formulas, 2), 0);
    EXPECT_EQ(doc.undoStack.size(), 1);
}

TEST_F(ReportCalcTest, CommandsAreEnabledOnlyWhereTheyCanRun) {
    MakeDoc(2, 2, 1, {});
    struct Case {
        const char* what;
        std::function<void(CVoduDoc&)> change;
        bool calculate, audit, sum;
    };
    const Case cases[] = {
        {"sub-table file", [](CVoduDoc&) {}, true, true, true},
        {"mother table", [](CVoduDoc& d) { d.bSubTable = 0; }, false, false, false},
        {"read-only", [](CVoduDoc& d) { d.bReadOnly = 1; }, false, false, false},
        {"audit layer", [](CVoduDoc& d) { d.SetEditLayer(2); }, false, true, true},
        {"fetch layer", [](CVoduDoc& d) { d.SetEditLayer(1); }, true, false, true},
        {"database without sub number",
         [](CVoduDoc& d) {
             d.bDatabase = 1;
             d.nNo = 3;
         },
         false, false, false},
        {"database sub-table",
         [](CVoduDoc& d) {
             d.bDatabase = 1;
             d.nNo = 3;
             d.sSubNo = QStringLiteral("1");
         },
         true, true, true},
        {"empty", [](CVoduDoc& d) { d.GetData().nRowNum = 0; }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVoduDoc probe;
        probe.GetData() = doc.GetData();
        probe.bSubTable = 1;
        c.change(probe);
        EXPECT_EQ(CanCalculateReport(probe), c.calculate);
        EXPECT_EQ(CanAuditReport(probe), c.audit);
        EXPECT_EQ(CanSumReport(probe), c.sum);
    }
}

TEST_F(ReportCalcTest, UnchangedPasswordsLeaveTheReportUnmodified) {
    MakeDoc(2, 2, 1, {});
    doc.GetData().sReadPsd = QStringLiteral("r1");
    doc.GetData().sWritePsd = QStringLiteral("w1");
    EXPECT_EQ(ApplyReportPasswords(doc, QStringLiteral("r1"), QStringLiteral("w1")), 0);
    EXPECT_EQ(doc.HasCountedChanges(), 0);
    EXPECT_EQ(ApplyReportPasswords(doc, QStringLiteral("r1"), QStringLiteral("w2")), 1);
    EXPECT_EQ(doc.changeCount[8], 1);
    EXPECT_EQ(doc.GetData().sWritePsd, QStringLiteral("w2"));
    // The variable table counts a change only when the set differs.
    CVariableSet same = doc.GetData().variables;
    EXPECT_EQ(ApplyReportVariables(doc, same), 0);
    same.variables.Add(CVariable(QStringLiteral("#k"), QStringLiteral("2"), 4, QString()));
    EXPECT_EQ(ApplyReportVariables(doc, same), 1);
    EXPECT_EQ(doc.changeCount[8], 2);
    EXPECT_EQ(doc.GetData().variables.variables.GetSize(), 1);
    // F12 with only the current cell starts from an empty expression.
    doc.GetData().nSelMode = 0;
    doc.GetData().extraSelRects.clear();
    EXPECT_EQ(doc.GetSelectionSumText(), QString());
}
