#pragma once
// The row of push buttons at the foot of the administrator's dialogs, right-aligned, each button
// named by its control id.

#include <QString>
#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QWidget;

QHBoxLayout* MakeButtonRow(QWidget* dialog, std::initializer_list<std::pair<int, QString>> buttons);
