/*
 * Makes one row the sole selection, clearing first so that an out-of-range row still deselects
 * everything.
 */
#include "ui/lists/ListSelection.h"

#include "ui/lists/ListControl.h"

namespace ui {

void SelectOnlyRow(ListControl& list, int row) {
    list.DeselectAllItems();
    if (row < 0 || row >= list.GetItemCount()) return;
    list.SetItemSelected(row, true);
    list.SetItemFocused(row, true);
    list.EnsureVisible(row);
}

}  // namespace ui
