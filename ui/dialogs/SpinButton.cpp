/*
 * Stacks two small tool buttons and turns their clicks into the stepped signal.
 */
#include "ui/dialogs/SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    // An arrow held down repeats its click, so stepped keeps coming until it is released.
    button->setAutoRepeat(true);
    // Pressing an arrow leaves the keyboard focus where it was, for instance in the edit beside
    // it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(16, 11);
    return button;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    m_up = MakeArrow(this, Qt::UpArrow, "up");
    m_down = MakeArrow(this, Qt::DownArrow, "down");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

}  // namespace ui
