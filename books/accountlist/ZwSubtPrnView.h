#pragma once
// CZwSubtPrnView: the grid of the account list. "前进" (43013) lists the sub-accounts of the
// current row's account, "后退" (43012) the parent's subtree with the cursor on the account
// left, "刷新" (43112) reloads; the head note "日期" shows today's date.

#include "forms/view/CForthView.h"

class CZwSubtPrnDoc;

class CZwSubtPrnView : public CForthView {
    Q_OBJECT

public:
    CZwSubtPrnView();

    void FillNoteText(FormHeadNoteRecord& note) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;

    void OnForward();
    void OnBack();
    void OnRefresh();
    int CurrentRow() const { return m_current.row; }

private:
    CZwSubtPrnDoc* Doc() const;
    // Reloads and puts the cursor on the row (clamped to the rows).
    void Reload(int row);
};
