/*
 * Builds small box layouts for dialogs from widgets passed in or made here. Each function returns
 * a layout without a parent, which the caller must add to another layout or set on a widget, or it
 * is never freed.
 */
#include "ui/dialogs/DialogLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/ControlId.h"

namespace ui {

QHBoxLayout* MakeButtonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons) row->addWidget(button);
    return row;
}

QHBoxLayout* MakeButtonRow(QWidget* dialog,
                           std::initializer_list<std::pair<int, QString>> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    // The button is a child of the dialog from the start, and buttons are made in list order,
    // which is also their default tab order.
    for (const auto& [id, text] : buttons)
        row->addWidget(WithId(new QPushButton(text, dialog), id));
    return row;
}

QVBoxLayout* MakeButtonColumn(std::initializer_list<QWidget*> buttons) {
    auto* column = new QVBoxLayout;
    for (QWidget* button : buttons) column->addWidget(button);
    column->addStretch(1);
    return column;
}

// The parent owns the three labels made here; the fields are only placed.
QHBoxLayout* MakeDateRow(QWidget* parent, QWidget* year, QWidget* month, QWidget* day) {
    auto* row = new QHBoxLayout;
    row->addWidget(year);
    row->addWidget(new QLabel(QStringLiteral("年"), parent));
    row->addWidget(month);
    row->addWidget(new QLabel(QStringLiteral("月"), parent));
    row->addWidget(day);
    row->addWidget(new QLabel(QStringLiteral("日"), parent));
    row->addStretch(1);
    return row;
}

}  // namespace ui
