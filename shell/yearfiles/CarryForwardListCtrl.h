#pragma once
// CCarryForwardListCtrl: the item list of the year-end carry-forward dialog. A row's image tells
// whether the item's tables already hold rows in the open year data file; open ("结转", a double
// click) carries the selected items forward.

#include "ui/lists/CQvListCtrl.h"

class CCarryForwardListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    // Image of an item whose tables are all empty, and of one that holds data.
    static constexpr int kEmptyImage = 0;
    static constexpr int kFilledImage = 1;
    // Their icons: an empty sheet, and a sheet with rows written on it.
    static constexpr unsigned kEmptyIconId = 612;
    static constexpr unsigned kFilledIconId = 613;

    explicit CCarryForwardListCtrl(QWidget* parent = nullptr) : CQvListCtrl(parent) {}

    void CustomizeContextMenu(QMenu& menu) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override { OnOpenParentOK(); }
};
