/*
 * Makes the centred, disabled label of a status bar pane, with a margin on both sides; its parent
 * owns it.
 */
#include "ui/frames/KeyIndicator.h"

#include <QLabel>

namespace ui {

QLabel* NewKeyIndicator(const QString& text, QWidget* parent) {
    auto* indicator = new QLabel(text, parent);
    indicator->setEnabled(false);
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setContentsMargins(4, 0, 4, 0);
    return indicator;
}

}  // namespace ui
