/*
 * The leading stretch takes the spare width and pushes the buttons right; the returned layout has
 * no parent until the caller places it.
 */
#include "shell/app/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "ui/dialogs/ControlId.h"

QHBoxLayout* MakeButtonRow(QWidget* dialog,
                           std::initializer_list<std::pair<int, QString>> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const auto& [id, text] : buttons)
        row->addWidget(ui::WithId(new QPushButton(text, dialog), id));
    return row;
}
