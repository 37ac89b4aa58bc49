#pragma once
// Choosing in the drop-down list of a combo box as a person does: the list opened by a click on
// the box or by its keys, the item clicked or walked to with the arrow keys and taken with Return
// or Enter, or the list left with Escape. The calls return once the keys and clicks are sent;
// what the box does with the choice is for the test to wait for.

#include <Qt>

class QComboBox;
class QString;

// Opens the list with a click on the box (on the arrow of an editable one), moves the pointer to
// the item of the row (scrolling the list with the wheel when the item lies outside it) and clicks
// the item.
void ClickListItem(QComboBox* box, int row);

// Opens the list with the key (Down, Alt+Down or F4, given the focus first), walks from the
// current item to the row with the arrow keys and presses the closing key: Return or Enter take
// the item, Escape leaves the choice as it was.
void ChooseListItemByKeys(QComboBox* box, int row, QKeyCombination open = Qt::Key_F4,
                          Qt::Key close = Qt::Key_Return);

// Clicks the entry with the text (ClickListItem) and waits until the list closed on it. False
// (with a test failure) when the box has no such entry, its list did not open or the click did
// not choose the entry.
bool ChooseInDropDown(QComboBox* box, const QString& text);
