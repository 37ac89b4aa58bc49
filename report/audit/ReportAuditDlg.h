#pragma once
// Dialog 838 "报表审核": the report audit (CReportAuditRun) with its list of audited cells. The
// go button starts and continues the run and, once every area is done, confirms; "&N.下一个"
// steps past the current cell; with "&E.在公式错误处暂停" checked the run stops at a formula
// error. While it waits for the user the audit holds no read of the files; when one changed
// meanwhile, going on says so and brings the audit back to its start with an empty list; an
// audit that fails (its memory refused) is back at its start likewise, and says why.
//
//   CReportAuditDlg dialog(&doc, parent);
//   if (dialog.DoModal() == IDOK) doc.StoreLayerArray(dialog.m_run.m_formulas, 2);

#include "report/audit/ReportAuditRun.h"
#include "ui/dialogs/CQvDlg.h"

class CVoduDoc;
namespace ui {
class ListControl;
}

class CReportAuditDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 838;
    static constexpr int kList = 1058;
    static constexpr int kArea = 1059;
    static constexpr int kPauseOnError = 1060;
    static constexpr int kNext = 1062;
    static constexpr int kGo = 1063;

    explicit CReportAuditDlg(CVoduDoc* doc, QWidget* parent = nullptr);

    CVoduDoc* m_pDoc;
    int m_bPauseOnError = 0;
    CReportAuditRun m_run;
    ui::ListControl* m_list;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void OnNext();
    // The audit after a press; when it did not go on (a file changed while it waited, or it
    // failed), it starts again and says why (`told`, GoOnWithRun).
    void ShowRun(const QString& told);
    // The list as the run holds it, the last written row selected, focused and in view.
    void ShowRows();
    void UpdateButtons();
};
