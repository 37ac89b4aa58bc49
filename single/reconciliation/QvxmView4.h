#pragma once
// CQvxmView4: the grid of the reconciliation statement. No total row; "刷新" (43112) computes the
// statement again from the same conditions.

#include "forms/view/CForthView.h"

class CQvxmDoc4;

class CQvxmView4 : public CForthView {
    Q_OBJECT

public:
    CQvxmView4();

    void SetupLayout() override;
    void FillNoteText(FormHeadNoteRecord& note) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;

    void OnRefresh();

private:
    CQvxmDoc4* Doc() const;
};
