#pragma once
// Dialog 834 "按公式填制报表:": the report calculation (CReportCalcRun) shown cell by cell. The
// go button starts and continues the run and, once every area is done, confirms; "&N.下一个"
// steps past the current cell; with "在公式错误处暂停" checked the run stops at a failing formula,
// which the user may correct before continuing. While it waits for the user the run holds no
// read of the files; when one changed meanwhile, going on says so and brings the run back to its
// start (corrections kept), so that all its values come from one state of the file. A run that
// fails (its memory refused) is back at its start likewise, and says why.
//
//   CReportCalcDlg dialog(&doc, parent);
//   if (dialog.DoModal() == IDOK) ... dialog.m_run.Values(), dialog.m_run.m_formulas ...
//
// Cancel at any time writes nothing.

#include "report/calculation/ReportCalcRun.h"
#include "ui/dialogs/CQvDlg.h"

class CVoduDoc;

class CReportCalcDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 834;
    static constexpr int kFormula = 1045;
    static constexpr int kGo = 1049;
    static constexpr int kPauseOnError = 1050;
    static constexpr int kCell = 1051;
    static constexpr int kNext = 1052;
    static constexpr int kResult = 1053;
    static constexpr int kHint = 1054;
    static constexpr int kArea = 1055;

    explicit CReportCalcDlg(CVoduDoc* doc, QWidget* parent = nullptr);

    CVoduDoc* m_pDoc;
    int m_bPauseOnError = 0;
    CReportCalcRun m_run;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    // Runs while cells remain (the dialog stays open); closes with OK once the run is done.
    bool ValidateData() override;

private:
    void OnNext();
    // The run after a press; when it did not go on (a file changed while it waited, or it
    // failed), it starts again and says why (`told`, GoOnWithRun).
    void ShowRun(const QString& told);
    void UpdateButtons();
};
