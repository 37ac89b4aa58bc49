#pragma once
// Every control carries its numeric control id as its object name ("1000"), so that data
// exchange, hooks and tests find it.

#include <QString>
#include <QWidget>

namespace ui {

// Gives the widget its id and returns it, so that a control is made and named in one line:
//   auto* edit = ui::WithId(new CMaskedEdit(this), 1000);
template <class W>
W* WithId(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// The id of a control, or -1 when its name is not a number.
int ControlIdOf(const QWidget* widget);

// The first descendant of `parent` with that id, or null.
QWidget* FindControl(const QWidget* parent, int id);

template <class W>
W* FindControlAs(const QWidget* parent, int id) {
    return qobject_cast<W*>(FindControl(parent, id));
}

}  // namespace ui
