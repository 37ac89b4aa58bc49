#pragma once
// What the lists of the properties sheet share: their context menu and the reading of their
// clipboard texts.

#include <QStringList>

class QMenu;

// Removes open and cut from the list menu and puts "取默认值(De&f)" right after new.
void CustomizePropertyListMenu(QMenu& menu, int takeDefaultsCommand);
// The lines of a clipboard text, each ended by a line feed; text after the last one is dropped.
QStringList ClipboardLines(const QString& text);
// Field n of the fields read as an integer; 0 when missing or not a number.
int FieldInt(const QStringList& fields, int n);
