#pragma once
// In the GUI test programs a dialog whose Alt letter belongs to two of its controls fails the
// running case. Qt presses neither of them: Alt and the letter only move the keyboard from one to
// the other, so the button a person means never works by its letter. The controls counted are
// those a letter reaches (buttons, check boxes, radio buttons, labels with a buddy, group boxes),
// while shown and enabled; the dialog is looked at when it becomes active and whenever it takes
// a key with Alt, so that controls shown or enabled later are counted too. Each clash is reported
// once a dialog.

#include <QStringList>

class QObject;
class QWidget;

// "Alt+P: QCheckBox \"&P.包含未复核凭证\", QPushButton \"&P.属性\"", one a letter that two or
// more of the window's own shown and enabled controls share (a window inside it has its own).
QStringList MnemonicClashes(const QWidget* window);

// Installs on the application the watch that fails the running case on a dialog's clash.
void WatchMnemonicClashes(QObject* application);
