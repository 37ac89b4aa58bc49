/*
 * Treats a widget's object name as a decimal id, for reading it and for searching; null input
 * gives -1 or null.
 */
#include "ui/dialogs/ControlId.h"

namespace ui {

int ControlIdOf(const QWidget* widget) {
    if (!widget) return -1;
    bool ok = false;
    const int id = widget->objectName().toInt(&ok);
    return ok ? id : -1;
}

QWidget* FindControl(const QWidget* parent, int id) {
    if (!parent) return nullptr;
    return parent->findChild<QWidget*>(QString::number(id));
}

}  // namespace ui
