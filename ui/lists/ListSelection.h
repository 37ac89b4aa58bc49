#pragma once
// SelectOnlyRow: leaves one row of a list selected, focused and scrolled into view, as the lists
// of the small setup dialogs do after a row was added, changed or pasted.
//
//   ui::SelectOnlyRow(list, list.GetItemCount() - 1);

namespace ui {

class ListControl;

// Deselects every row, then selects, focuses and shows `row`; a row outside the list leaves
// nothing selected.
void SelectOnlyRow(ListControl& list, int row);

}  // namespace ui
