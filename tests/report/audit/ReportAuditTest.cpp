// The report audit: verdicts and descriptions, rows replaced in place when a cell is audited
// again, the name under which a report in the year data file is audited, and dialog 838 driven
// by control id.

#include <QPushButton>

#include "report/audit/ReportAuditDlg.h"
#include "report/audit/ReportAuditRun.h"
#include "tests/report/support/ReportRunFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/lists/ListControl.h"

namespace {

// Audits small documents in two ways: straight through a CReportAuditRun, and through the dialog
// that lists the same rows. Prepare takes in the document and has to follow each MakeDoc; Run or
// Step then fills m_rows with one row of four texts per audited cell. Run(true) stops at a formula
// that fails to evaluate, Run(false) carries on to the end.
class ReportAuditTest : public ReportRunFixture {
protected:
    // Columns count from 0: cell name, description, verdict, formula. The index goes unchecked to
    // each row.
    QStringList Column(int column) {
        QStringList texts;
        for (const QStringList& row : run.m_rows) texts << row[column];
        return texts;
    }

    CReportAuditRun run;
};

}  // namespace

TEST_F(ReportAuditTest, VerdictsTruncateTheConditionAndLabelledFormulasGiveNoRow) {
    // A2 holds 1, so the condition in A1 is true. B1 truncates from 0.5 to 0 and is wrong, while
    // -2 in C1 is not zero and passes. A2 with label 1 and the empty B2 give no row, and C2 shows
    // its error text in place of a verdict.
    MakeDoc(3, 2, 2, {"get(A2)=1 {合计相符}", "0.5", "-2", "1:1", "", "1/0", "  "},
            {"", "", "", "1"});
    run.Prepare(doc);
    run.Run(false);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(Column(0), (QStringList{"A1", "B1", "C1", "C2"}));
    EXPECT_EQ(Column(1), (QStringList{"合计相符", "", "", ""}));
    EXPECT_EQ(Column(2), (QStringList{"正确!", "错误!", "正确!", "公式错误：除数为零！"}));
    EXPECT_EQ(run.m_rows[0][3], QStringLiteral("get(A2)=1 {合计相符}"));

    // The rows of the run before must not survive a new Prepare and Run, even when no cell has a
    // formula.
    MakeDoc(2, 2, 2, {});
    run.Prepare(doc);
    run.Run(false);
    EXPECT_TRUE(run.m_rows.isEmpty());
}

TEST_F(ReportAuditTest, ACellAuditedAgainKeepsOneRowAtItsFirstPlace) {
    // Running on after a pause evaluates the paused cell again.
    MakeDoc(3, 1, 2, {"1", "1/0", "0"});
    run.Prepare(doc);
    // The division by zero in B1 pauses the run, so C1 has no row yet.
    run.Run(true);
    EXPECT_EQ(Column(0), (QStringList{"A1", "B1"}));
    run.Run(true);
    EXPECT_EQ(Column(0), (QStringList{"A1", "B1"}));
    EXPECT_EQ(run.m_nChangedRow, 1);
    run.Step();  // past B1, evaluating C1
    EXPECT_EQ(Column(0), (QStringList{"A1", "B1", "C1"}));
    // C1 is 0, which is a wrong verdict and not an evaluation error, so the run reaches its end.
    run.Run(true);
    EXPECT_TRUE(run.IsFinished());
    EXPECT_EQ(Column(0), (QStringList{"A1", "B1", "C1"}));

    // Overlapping areas A1:B1 and B1:C1.
    MakeDoc(3, 1, 2, {"1", "2", "3"});
    // B1 lies in both areas and is audited twice, but its second result goes into the row it
    // already has.
    SelectBlock(1, 0, 2, 0, {{0, 0, 1, 0}});
    run.Prepare(doc);
    run.Run(false);
    EXPECT_EQ(Column(0), (QStringList{"A1", "B1", "C1"}));
}

TEST_F(ReportAuditTest, AReportInTheYearDataFileIsNamedByItsDatabaseReference) {
    MakeDoc(1, 1, 2, {"1"});
    doc.bDatabase = 1;
    doc.nNo = 12;
    doc.sSubNo = QStringLiteral("3");
    // Prepare alone fixes the name, so the database fields have to be set before it.
    run.Prepare(doc);
    const QString name = app.GetDataFileDatabase()->Name() + QStringLiteral("\\12\\3");
    EXPECT_EQ(run.m_strReportName, name);
    // So relative references of its formulas resolve against it.
    EXPECT_EQ(ReportFileSystemPath(run.m_calc.CompleteReference(QStringLiteral("5"))),
              app.GetDataFileDatabase()->Name() + QStringLiteral("/12/5"));
}

TEST_F(ReportAuditTest, DialogListsTheCellsAndConfirmsAtTheEnd) {
    MakeDoc(2, 2, 2, {"1 {平衡}", "1/0", "get(A1)"}, {"5"});
    CReportAuditDlg dialog(&doc);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("报表审核：") + doc.subPathName);
    auto* go = qobject_cast<QPushButton*>(Control(&dialog, CReportAuditDlg::kGo));
    EXPECT_EQ(go->text(), QStringLiteral("&B.开始"));
    auto* list = qobject_cast<ui::ListControl*>(Control(&dialog, CReportAuditDlg::kList));
    ASSERT_EQ(list->GetColumnCount(), 4);
    EXPECT_EQ(list->GetColumnName(3), QStringLiteral("审核公式"));
    // With this option on, the first Go stops at B1 and selects its row, index 1.
    ClickButton(&dialog, CReportAuditDlg::kPauseOnError);
    ClickButton(&dialog, CReportAuditDlg::kGo);
    EXPECT_EQ(go->text(), QStringLiteral("&C.继续"));
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_TRUE(list->IsItemSelected(1));
    ClickButton(&dialog, CReportAuditDlg::kGo);
    EXPECT_EQ(list->GetItemCount(), 2);
    // Next leaves the failing B1 behind; another Go would only audit it again, as the unchanged
    // count of 2 shows.
    ClickButton(&dialog, CReportAuditDlg::kNext);
    EXPECT_EQ(go->text(), QStringLiteral("&C.继续"));
    ClickButton(&dialog, CReportAuditDlg::kGo);
    EXPECT_EQ(go->text(), QStringLiteral("&S.确认"));
    EXPECT_FALSE(Control(&dialog, CReportAuditDlg::kNext)->isEnabled());
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 1), QStringLiteral("平衡"));
    EXPECT_EQ(list->GetItemText(2, 2), QStringLiteral("正确!"));
    ExpectScreenshot(&dialog, QStringLiteral("report_audit_838"));
    // The button that started and continued the run now closes the dialog with IDOK.
    ClickButton(&dialog, CReportAuditDlg::kGo);
    EXPECT_EQ(dialog.result(), platform::app::IDOK);
}
