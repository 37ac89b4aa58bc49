#pragma once
// Menu 304, the report window's menu bar: 文件(&F), 编辑(&E), 格式(&O), 填制(&R), 查看(&V),
// 窗口(&W) and 帮助(&H). The items carry the commands of the report window (document, panes,
// frame) with their texts and keys; their enabling and check marks come from the command route
// each time a menu shows. The File menu ends with the recent report files (57616 to 57619), the
// Window menu with the open windows.
//
//   QList<QMenu*> menus = LoadReportMenu(nullptr);   // new popups, owned by the caller

#include <QList>

class QMenu;
class QWidget;

// The seven popups of menu 304, owned by the parent.
QList<QMenu*> LoadReportMenu(QWidget* parent);
