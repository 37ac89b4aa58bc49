#pragma once
// CVoucherBrowserDlg: dialog 878 "记账凭证", the list of the year's vouchers filtered by month,
// category, preparer, reviewer and review state. The voucher document opens it (mode 0) to choose
// the vouchers it shows, the voucher summary (mode 1) to choose the vouchers it adds up. From the
// list the operator also deletes vouchers, reviews them and cancels their review, copies them and
// pastes vouchers copied in another year data file; each change goes through the voucher store.
//
//   CVoucherBrowserDlg dialog(document, CVoucherBrowserDlg::kSummaryMode);
//   if (dialog.DoModal() == IDOK) keys = document.m_params[8];   // "03_0002" "03_0001" ...
//
// The filters and the selection live in the calling document's parameter strings (slots 0 to 10),
// read when the dialog is built and written back when it closes by either button, so the next
// opening shows the same list.

#include <QString>
#include <QStringList>

#include "core/data/VoucherRecords.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

class CQvDoc;
class CProgressPopupDlg;
class QCheckBox;
class QComboBox;
class CLogDropList;

namespace platform::db {
class Database;
}

// What the list shows: month `TT`, preparer `OPP` and reviewer `OPN` of the record filter (its
// date and number are carried through), the category and the four review-state flags.
struct VoucherBrowserFilter {
    VoucherHeaderRecord record;
    QString category;
    int reviewable = 0;
    int cancellable = 0;
    int unreviewed = 0;
    int reviewed = 0;
};

// The condition of ReadVoucherHeaders for the filter, without a leading " And "; empty for all.
// `closedMonth` is the closed months as two digits.
QString BuildVoucherBrowserCondition(const VoucherBrowserFilter& filter, const QString& operatorNo,
                                     const QString& closedMonth);

class CVoucherListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 528;
    // Commands of the list besides the base's.

    CVoucherListCtrl(CQvDoc& document, int mode, QWidget* parent = nullptr);

    // Fills the list from the filter (rows in month and number order) and keeps nothing selected.
    void Refill();
    // Selects the rows of 7-character keys concatenated in a text; returns how many were found.
    int SelectKeys(const QString& keys);
    // The keys of the selected rows from the last row of the list to the first, concatenated.
    QString SelectedKeysText() const;

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetSettingsDatabase() override;
    int GetColumnFormat(int column) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;
    void OnDelete() override;
    void OnCopy() override { CopyRowsToClipboard(false); }
    void OnPaste() override;
    void ReviewSelected(bool cancel);
    void BrowseSingly();

    platform::db::Database& Database() const;

    CQvDoc& m_document;
    int m_mode;
    int m_browseSingly = 0;
    VoucherBrowserFilter m_filter;
    // The progress popup of the last review of more than three vouchers; null before one.
    CProgressPopupDlg* m_progress = nullptr;

signals:
    // After a refill: the dialog shows the filters in its boxes.
    void refilled();

private:
    void OnDoubleClickOpen();
    void OnListDoubleClick(int row) override;
};

class CVoucherBrowserDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 878;
    static constexpr int kVoucherMode = 0;
    static constexpr int kSummaryMode = 1;
    enum : int {
        kList = 1000,
        kMonth = 1001,
        kCategory = 1002,
        kReviewable = 1003,
        kCancellable = 1004,
        kPreparer = 1005,
        kReviewer = 1006,
        kReviewed = 1007,
        kUnreviewed = 1008,
    };

    CVoucherBrowserDlg(CQvDoc& document, int mode, QWidget* parent = nullptr);

    CVoucherListCtrl& GetList() const { return *m_list; }
    // Whether the operator asked to step through the chosen vouchers one by one.
    int BrowseSingly() const { return m_list->m_browseSingly; }

    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;

private:
    // Writes the filters into slots 0 to 7, 9 and 10 and the selection into slot 8.
    void WriteBack();
    // Shows the filter in the boxes after a refill: the month and category as they are, the
    // operator lists and the category list read again.
    void ShowFilters();
    void OnComboChosen(QComboBox* combo);
    void OnCheckClicked(int id);

    CVoucherListCtrl* m_list;
    CLogDropList* m_month;
    CLogDropList* m_category;
    CLogDropList* m_preparer;
    CLogDropList* m_reviewer;
    QCheckBox* m_reviewable;
    QCheckBox* m_cancellable;
    QCheckBox* m_unreviewed;
    QCheckBox* m_reviewed;
};
