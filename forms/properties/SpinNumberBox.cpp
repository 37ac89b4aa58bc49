/*
 * Makes a number edit whose spin arrows change its value, and lays the two out side by side. The
 * functions meet only through the arrows' id in the dialog, so the box must be made before its
 * row.
 */
#include "forms/properties/SpinNumberBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <algorithm>

#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/IntegerField.h"
#include "ui/dialogs/SpinButton.h"
#include "ui/input/NumberFields.h"

QLineEdit* NewSpinNumberBox(QWidget* dialog, int editId, int spinId,
                            std::function<std::pair<int, int>()> bounds) {
    auto* box = ui::WithId(new QLineEdit(dialog), editId);
    box->setAlignment(Qt::AlignRight);
    ui::MarkNumberField(box, QStringLiteral("STRING DIGIT"));  // whole numbers, checked on OK
    box->setMaximumWidth(50);
    auto* spin = ui::WithId(new ui::SpinButton(dialog), spinId);
    QObject::connect(spin, &ui::SpinButton::stepped, box,
                     [box, bounds = std::move(bounds)](int delta) {
                         const auto [low, high] = bounds();
                         // Low stands in when no number can be read: with bounds 1 to 9, an empty
                         // box stepped by +1 shows 2.
                         int value = low;
                         ui::ReadIntegerField(box->text(), value);
                         // std::clamp needs low <= high, so `bounds` must not give a reversed
                         // pair.
                         box->setText(QString::number(std::clamp(value + delta, low, high)));
                     });
    return box;
}

QHBoxLayout* SpinNumberRow(QWidget* dialog, QLineEdit* box, int spinId) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(box);
    row->addWidget(ui::FindControl(dialog, spinId));
    return row;
}
