/*
 * Connects the commands of the report view to their dialogs. A handler takes the document from the
 * view, tests it, shows its dialog and writes something back only after OK. The runs and the
 * settings are written through the functions of ReportRunCommands, while Calculator changes its
 * single cell itself. InstallReportViewCommands registers the handlers, and the tests it passes
 * for enabling are the same ones the handlers repeat, so a command that arrives while it is
 * disabled does nothing.
 */
#include "report/calculation/ReportViewCommands.h"

#include "platform/app/CommandTarget.h"
#include "platform/app/MessageCodes.h"
#include "report/ReportCommands.h"
#include "report/audit/ReportAuditDlg.h"
#include "report/calculation/ReportAreas.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/calculation/ReportRunCommands.h"
#include "report/document/VoduDoc.h"
#include "report/passwords/PasswordDialogs.h"
#include "report/summary/ReportSumDlg.h"
#include "report/variables/dialogs/VariablesDlg.h"
#include "report/view/VoduView.h"
#include "shell/app/SystemCommands.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/frames/CommandIds.h"

using platform::app::CommandState;
using platform::app::IDOK;

namespace {

// One routine serves every command that has a test. A view without a document disables the command
// and the test is not called, so the tests may take a reference.
void Enable(CVoduView& view, CommandState& state, bool (*test)(const CVoduDoc&)) {
    const CVoduDoc* doc = view.GetDoc();
    state.Enable(doc && test(*doc));
}

void Calculate(CVoduView& view) {
    CVoduDoc* doc = view.GetDoc();
    if (!doc || !CanCalculateReport(*doc)) return;
    CReportCalcDlg dialog(doc, &view);
    if (dialog.DoModal() != IDOK) return;
    // The pointers lead into the dialog object, which still exists after DoModal has returned.
    // Values and corrected formulas go in with one call and so form one undo step.
    StoreRunResults(*doc, ReportUndoRecord::kCalculation, &dialog.m_run.Values(),
                    &dialog.m_run.m_formulas, 1);
    view.RedrawAllPanes(false);
}

void Sum(CVoduView& view) {
    CVoduDoc* doc = view.GetDoc();
    if (!doc || !CanSumReport(*doc)) return;
    CReportSumDlg dialog(doc, &view);
    if (dialog.DoModal() != IDOK) return;
    // A summary brings values only. The formula list is null, so the layer number 0 after it is
    // not used.
    StoreRunResults(*doc, ReportUndoRecord::kBlock, &dialog.m_target.m_cells, nullptr, 0);
    view.RedrawAllPanes(false);
}

void Audit(CVoduView& view) {
    CVoduDoc* doc = view.GetDoc();
    if (!doc || !CanAuditReport(*doc)) return;
    CReportAuditDlg dialog(doc, &view);
    if (dialog.DoModal() != IDOK) return;
    // The audit computes no values, so only its formulas go back, into layer 2.
    StoreRunResults(*doc, ReportUndoRecord::kAudit, nullptr, &dialog.m_run.m_formulas, 2);
    view.RedrawAllPanes(false);
}

void Variables(CVoduView& view) {
    CVoduDoc* doc = view.GetDoc();
    if (!doc || !CanEditReportSettings(*doc)) return;
    CVariablesDlg dialog(doc->GetData().variables, &view);
    if (dialog.DoModal() == IDOK) ApplyReportVariables(*doc, dialog.m_variables);
}

void Passwords(CVoduView& view) {
    CVoduDoc* doc = view.GetDoc();
    if (!doc || !CanEditReportSettings(*doc)) return;
    const CVoduData& data = doc->GetData();
    CPasswordSetDlg dialog(doc->pathName, data.sReadPsd, data.sWritePsd, &view);
    if (dialog.DoModal() == IDOK) ApplyReportPasswords(*doc, dialog.m_newRead, dialog.m_newWrite);
}

// Opens over a read-only or empty report too, as a plain calculator: mayWrite is false then and
// the result is discarded even after OK.
void Calculator(CVoduView& view) {
    CVoduDoc* doc = view.GetDoc();
    if (!doc) return;
    view.setFocus();
    // Done before GetSelectionSumText, so that the sum handed to the dialog is taken from the
    // clamped block.
    doc->ClampBlock();
    CVoduData& data = doc->GetData();
    const bool mayWrite = data.nRowNum > 0 && data.nColNum > 0 && !doc->bReadOnly;
    CCalculatorDlg dialog(mayWrite, doc->GetSelectionSumText(), &view);
    if (dialog.DoModal() != IDOK || !mayWrite) return;
    // The current cell may lie outside the table, and the lines below read and write it.
    if (!data.IsCellInside(data.nCurCol, data.nCurRow)) return;
    ReportUndoRecord record;
    record.kind = ReportUndoRecord::kTyping;
    // The record holds the text the cell has now, so it must be filled and pushed before
    // SetCellText replaces it.
    record.text = data.CellText(data.nCurCol, data.nCurRow);
    doc->PushUndo(record, true, true, true);
    doc->SetCellText(data.nCurCol, data.nCurRow, dialog.GetResultText());
    view.RedrawAllPanes(false);
    view.sPendingChars.clear();
}

}  // namespace

void InstallReportViewCommands() {
    // A second call would otherwise add the same installer again and register each command twice
    // per view.
    static bool installed = false;
    if (installed) return;
    installed = true;
    AddReportViewCommands([](CVoduView& view) {
        // The handlers run long after this function has returned, so they hold a copy of the
        // view's address. They may be called only while that view exists.
        CVoduView* v = &view;
        view.Commands().On(
            report::ID_CALCULATE, [v] { Calculate(*v); },
            [v](CommandState& s) { Enable(*v, s, CanCalculateReport); });
        view.Commands().On(
            report::ID_SUM, [v] { Sum(*v); },
            [v](CommandState& s) { Enable(*v, s, CanSumReport); });
        view.Commands().On(
            report::ID_AUDIT, [v] { Audit(*v); },
            [v](CommandState& s) { Enable(*v, s, CanAuditReport); });
        view.Commands().On(
            shell::ID_VARIABLES, [v] { Variables(*v); },
            [v](CommandState& s) { Enable(*v, s, CanEditReportSettings); });
        view.Commands().On(
            report::ID_PASSWORDS, [v] { Passwords(*v); },
            [v](CommandState& s) { Enable(*v, s, CanEditReportSettings); });
        // No test is passed here, because the calculator is also useful where the report cannot be
        // written.
        view.Commands().On(ui::ID_CALCULATOR, [v] { Calculator(*v); });
    });
}
