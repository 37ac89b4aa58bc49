#pragma once
// CTemplateVoucherDlg: dialog 877 "利用凭证分录模板生成凭证", making the lines of a voucher from an
// entry template. The run button starts, continues and finally confirms; with "逐条暂停" on, each
// press evaluates one line and the result list shows its memo, account, side, amount and
// quantity beside their formulas. On OK the caller takes Lines() and the template's fetch flag;
// Cancel leaves its voucher untouched. While paused the run holds no read of the file; when the
// file changed meanwhile, going on says so and brings the dialog back to its start, and the next
// press computes every line again from the file as it is. A run that fails (its memory refused)
// is back at its start likewise, and says why.
//
//   CTemplateVoucherDlg dialog(db, "3", 2007, 3, 31, this);
//   if (dialog.DoModal() == IDOK) TypeLines(dialog.Lines(), dialog.Template().bz);

#include "ledger/templates/model/TemplateVoucher.h"
#include "ui/dialogs/CQvDlg.h"

class CQvListCtrl;
class QPushButton;

class CTemplateVoucherDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 877;
    enum ControlId { kResultList = 1172, kPause = 1171 };

    CTemplateVoucherDlg(platform::db::Database& db, const QString& number, int year, int month,
                        int day, QWidget* parent = nullptr);
    ~CTemplateVoucherDlg() override;

    const CVoucherLineArray& Lines() const { return m_run.Result(); }
    const EntryTemplateRecord& Template() const { return m_run.Template(); }
    CQvListCtrl& ResultList() const { return *m_list; }
    const CTemplateVoucherRun& Run() const { return m_run; }

    // The run button: start, continue, or confirm once every line is done.
    void OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void ShowLine();
    void CloseCancelled(const QString& message);
    // Back before the start, after the file changed while the run was paused or after the run
    // failed; says why (`told`, GoOnWithRun).
    void StartAgain(const QString& told);

    CTemplateVoucherRun m_run;
    CQvListCtrl* m_list;
    QPushButton* m_runButton;
    QPushButton* m_pauseButton;
    bool m_started = false;
};
