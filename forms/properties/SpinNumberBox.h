#pragma once
// The number boxes of the property dialogs: a right-aligned edit with spin arrows beside it.

#include <functional>
#include <utility>

class QHBoxLayout;
class QLineEdit;
class QWidget;

// The edit `editId` and its arrows `spinId` in `dialog`. A step moves the number within the
// bounds `bounds` gives at that moment (low, high); a box without a whole number steps from low.
QLineEdit* NewSpinNumberBox(QWidget* dialog, int editId, int spinId,
                            std::function<std::pair<int, int>()> bounds);
// The edit with its arrows `spinId` tight beside it, for a dialog's layout.
QHBoxLayout* SpinNumberRow(QWidget* dialog, QLineEdit* box, int spinId);
