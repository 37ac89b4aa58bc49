// The report commands of the view: when F5, F7 and F8 are enabled, what they write back and in
// which layer the view is left, the passwords and the calculator into the current cell.

#include <QPlainTextEdit>
#include <QPushButton>

#include "report/ReportCommands.h"
#include "report/audit/ReportAuditDlg.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/calculation/ReportViewCommands.h"
#include "report/passwords/PasswordDialogs.h"
#include "tests/report/view/ReportWindowFixture.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/frames/CommandIds.h"

namespace {

// Runs the report commands in an open report window and then reads the document: the layer being
// edited, the cell texts and the undo stack. A command that opens a modal dialog is pressed in the
// first callback of WithModalDialog, and the second callback works the controls of that dialog.
// Flags such as bSubTable are set on the document directly, and Enabled asks for the command state
// afresh after each change.
class ReportViewCommandsTest : public ReportWindowFixture {
protected:
    // A sub-table of 4 × 5 cells whose fetch formulas are given (row-major).
    void OpenSubTable(const QStringList& formulas) {
        CVoduData data = ReportGrid(4, 5);
        // Cell i lies in column i % 4 and row i / 4. The list may be shorter than the 20 cells but
        // not longer, as the index is not checked against cellText.
        for (int i = 0; i < formulas.size(); ++i)
            data.cellText[i] = CVoduData::SetLayer(QString(), 1, formulas[i]);
        for (CIntPair& format : data.cellNumFmt) format = {0, 2};
        // ASSERT_TRUE returns from the function it stands in, so this helper has to be void.
        ASSERT_TRUE(Open(data));
        // Without this flag the document counts as a mother table, and calculation and summing are
        // disabled.
        doc->bSubTable = 1;
    }
    bool Enabled(int id) { return Shown(id).enabled; }
};

}  // namespace

TEST_F(ReportViewCommandsTest, RunsAreEnabledOnlyInSubTablesOutsideTheOtherFormulaLayer) {
    OpenSubTable({});
    EXPECT_TRUE(Enabled(report::ID_CALCULATE));
    // Each formula layer disables the run of the other one: the audit layer blocks calculation and
    // the fetch layer blocks the audit. Summing is open in the fetch layer too.
    ASSERT_TRUE(Press(report::ID_AUDIT_LAYER));
    EXPECT_FALSE(Enabled(report::ID_CALCULATE));
    EXPECT_TRUE(Enabled(report::ID_AUDIT));
    ASSERT_TRUE(Press(report::ID_FETCH_LAYER));
    EXPECT_TRUE(Enabled(report::ID_CALCULATE));
    EXPECT_FALSE(Enabled(report::ID_AUDIT));
    EXPECT_TRUE(Enabled(report::ID_SUM));
    doc->bSubTable = 0;
    EXPECT_FALSE(Enabled(report::ID_CALCULATE));
    EXPECT_FALSE(Enabled(report::ID_SUM));
    // Back to a sub-table first, so that read-only alone accounts for the disabled commands below.
    doc->bSubTable = 1;
    doc->bReadOnly = 1;
    EXPECT_FALSE(Enabled(report::ID_CALCULATE));
    EXPECT_FALSE(Enabled(report::ID_PASSWORDS));
}

TEST_F(ReportViewCommandsTest, CalculationWritesOneUndoStepAndShowsTheValueLayer) {
    // B2 and D5 get values.
    QStringList formulas(20);
    // The index is column + row * 4, both from 0: B2 is 1 + 1 * 4 = 5 and D5 is 3 + 4 * 4 = 19,
    // the last cell.
    formulas[1 + 1 * 4] = QStringLiteral("7");
    formulas[3 + 4 * 4] = QStringLiteral("8");
    OpenSubTable(formulas);
    ASSERT_TRUE(Press(report::ID_FETCH_LAYER));
    WithModalDialog([this] { ASSERT_TRUE(PressCommandKey(&main, report::ID_CALCULATE)); },
                    [](QWidget* window) {
                        // No formula fails, so the first click runs to the end and turns the
                        // button into the confirming one; the second click accepts the results.
                        ClickButton(window, CReportCalcDlg::kGo);
                        ClickButton(window, CReportCalcDlg::kGo);
                    });
    EXPECT_EQ(doc->GetEditLayer(), 3);
    EXPECT_EQ(doc->GetCellLayer(1, 1, 3), QStringLiteral("7"));
    ASSERT_EQ(doc->undoStack.size(), 1);
    EXPECT_EQ(doc->undoStack.back().kind, ReportUndoRecord::kCalculation);
    // Column and row count from 0 and give the top left corner of the changed area, B2.
    EXPECT_EQ(doc->undoStack.back().column, 1);
    EXPECT_EQ(doc->undoStack.back().row, 1);
    EXPECT_EQ(doc->undoStack.back().text.count(u'\n'), 4);  // rows 2 to 5

    // The audit leaves no undo step (its formulas do not change) and the value layer shown.
    ASSERT_TRUE(Press(report::ID_AUDIT_LAYER));
    // Starting from the audit layer makes the check for layer 3 below meaningful. No cell has an
    // audit formula, so again one click finishes the run and the next confirms it.
    WithModalDialog([this] { ASSERT_TRUE(Press(report::ID_AUDIT)); },
                    [](QWidget* window) {
                        ClickButton(window, CReportAuditDlg::kGo);
                        ClickButton(window, CReportAuditDlg::kGo);
                    });
    EXPECT_EQ(doc->GetEditLayer(), 3);
    EXPECT_EQ(doc->undoStack.size(), 1);
}

TEST_F(ReportViewCommandsTest, UnchangedPasswordsAndTheCalculatorOnOneCell) {
    OpenSubTable({});
    Data().sWritePsd = QStringLiteral("w1");
    // Confirming without typing hands back the passwords already set, which must not count as a
    // change.
    WithModalDialog([this] { ASSERT_TRUE(Press(report::ID_PASSWORDS)); },
                    [](QWidget* window) { ClickButton(window, CPasswordSetDlg::kConfirm); });
    EXPECT_EQ(doc->HasCountedChanges(), 0);
    EXPECT_EQ(Data().sWritePsd, QStringLiteral("w1"));

    // F12 with the current cell alone: an empty expression; OK writes the result into it.
    QString expression = QStringLiteral("not read");
    WithModalDialog([this] { ASSERT_TRUE(PressCommandKey(&main, ui::ID_CALCULATOR)); },
                    [&expression](QWidget* window) {
                        auto* edit = qobject_cast<QPlainTextEdit*>(
                            Control(window, CCalculatorDlg::kExpressionEdit));
                        // Read before anything is typed, to catch what the dialog opened with. The
                        // initial "not read" would remain if this callback never ran.
                        expression = edit->toPlainText();
                        TypeInto(window, CCalculatorDlg::kExpressionEdit, QStringLiteral("6*7"));
                        ClickButton(window, CCalculatorDlg::kCalculateButton);
                        ClickButton(window, CCalculatorDlg::kSendButton);
                    });
    EXPECT_EQ(expression, QString());
    EXPECT_EQ(doc->GetCellLayer(0, 0, doc->GetEditLayer()), QStringLiteral("42"));
    ASSERT_FALSE(doc->undoStack.isEmpty());
    // The calculator result is recorded like typed text, so it can be undone the same way.
    EXPECT_EQ(doc->undoStack.back().kind, ReportUndoRecord::kTyping);
}
