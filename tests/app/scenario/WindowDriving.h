#pragma once
// Small moves of the walk's hands in the program's windows, beyond tests/support's: finding a
// list row by its first column.

#include <QString>

#include "tests/support/DialogDriving.h"
#include "ui/lists/ListControl.h"

namespace scenario {

// The row whose cell in the column shows the text, -1 when none does.
inline int RowOf(const ui::ListControl& list, const QString& text, int column = 0) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, column) == text) return row;
    return -1;
}

}  // namespace scenario
