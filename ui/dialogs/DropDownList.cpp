#include "ui/dialogs/DropDownList.h"

#include <QKeyEvent>

namespace ui {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

void DropDownList::hidePopup() {
    QComboBox::hidePopup();
    emit closedUp();
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

}  // namespace ui
