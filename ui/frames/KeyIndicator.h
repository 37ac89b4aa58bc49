#pragma once
// The "大写" and "数字" panes at the right of a frame's status bar. The platform does not tell the
// state of the locks, so they stand greyed, as the indicator of a lock that is off; a little room
// on both sides keeps the last one off the window's edge.
//
//   bar->addPermanentWidget(ui::NewKeyIndicator(QStringLiteral("数字"), bar));

class QLabel;
class QString;
class QWidget;

namespace ui {

QLabel* NewKeyIndicator(const QString& text, QWidget* parent);

}  // namespace ui
