#pragma once
// CMarkyView: the grid of the ledger record search. The head note "条件" shows the conditions;
// "查凭证" (43111) opens the voucher of the current line in the general ledger, "刷新" (43112)
// runs the search again; in layouts whose name column is hidden the code column shows the
// account names while the cells keep the codes.

#include "forms/view/CForthView.h"

class CMarkyDoc;

class CMarkyView : public CForthView {
    Q_OBJECT

public:
    CMarkyView();

    void FillNoteText(FormHeadNoteRecord& note) override;
    void AddContextMenuItems(QMenu& menu) override;
    int IsContextCommandEnabled(int id) override;
    int DrawCellCustom(FormDC& dc, int row, int column, const QString& region) override;

    // The voucher parameter of the current row ("03_0012"); empty when it has none.
    QString VoucherParameter() const;
    void OnOpenVoucher();
    void OnRefresh();

private:
    CMarkyDoc* Doc() const;
};
