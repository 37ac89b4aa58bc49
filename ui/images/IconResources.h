#pragma once
// The program's own pictures of the icon resource ids that lists, trees and module tabs show,
// drawn with the icon kit: vouchers, books, forms, catalogue folders, people, goods, states.
// ui::IconOfResource falls back to them for an id no module registered a picture of; a module
// that draws an id of its own keeps it.

#include <QIcon>
#include <QList>

namespace ui {

// The picture of the id, with 16 and 32 pixel images; a null icon for an id the table lacks.
QIcon BuiltInIcon(unsigned iconId);

// The ids the table draws, ascending.
QList<unsigned> BuiltInIconIds();

}  // namespace ui
