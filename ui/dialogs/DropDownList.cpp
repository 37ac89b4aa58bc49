#include "ui/dialogs/DropDownList.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace ui {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

void DropDownList::hidePopup() {
    // Hiding or destroying the window comes here too, with the list closed: only a list that
    // was open is announced.
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    // Qt closes the list first and makes the item clicked or entered in it the current one after:
    // the closing is announced once that has happened. A list destroyed before then (with its
    // window) announces nothing.
    if (wasOpen)
        QMetaObject::invokeMethod(
            this, [this] { emit closedUp(); }, Qt::QueuedConnection);
}

void DropDownList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
        showPopup();
        return;
    }
    QComboBox::keyPressEvent(event);
}

}  // namespace ui
