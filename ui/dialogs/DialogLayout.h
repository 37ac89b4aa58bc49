#pragma once
// The layouts the dialogs share: the row of push buttons at a dialog's foot (right-aligned), the
// column of buttons at its right (at the top), and a date typed as year, month and day. The
// buttons and fields stay the caller's: they are made before the layout, in tab order, and
// keep their object names (control ids).
//
//   auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), IDOK);
//   auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
//   layout->addLayout(ui::MakeButtonColumn({ok, cancel}));

#include <QString>
#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace ui {

// A stretch, then the buttons left to right.
QHBoxLayout* MakeButtonRow(std::initializer_list<QWidget*> buttons);
// The same row of new push buttons of the dialog, each named by its control id.
QHBoxLayout* MakeButtonRow(QWidget* dialog, std::initializer_list<std::pair<int, QString>> buttons);

// The buttons top to bottom, then a stretch that keeps them at the top.
QVBoxLayout* MakeButtonColumn(std::initializer_list<QWidget*> buttons);

// The fields with their labels: year "年" month "月" day "日", then a stretch.
QHBoxLayout* MakeDateRow(QWidget* parent, QWidget* year, QWidget* month, QWidget* day);

}  // namespace ui
