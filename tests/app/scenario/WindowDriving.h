#pragma once
// Small moves of the walk's hands in the program's windows, beyond tests/support's: retyping an
// edit and finding a list row by its first column.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

#include "tests/support/DialogDriving.h"
#include "ui/lists/ListControl.h"

namespace scenario {

// Empties the edit (of one line or several) and types the text into it as a user would.
inline void Retype(const QWidget* window, int id, const QString& text) {
    QWidget* control = Control(window, id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->clear();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) edit->clear();
    TypeInto(window, id, text);
}

// The row whose cell in the column shows the text, -1 when none does.
inline int RowOf(const ui::ListControl& list, const QString& text, int column = 0) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, column) == text) return row;
    return -1;
}

}  // namespace scenario
