#pragma once
// Renders a window offscreen into "<build>/screenshots/<name>.png", so that a person can look at
// what users see. Returns the file's path (empty when it could not be written).

#include <QString>
#include <QStringList>

class QWidget;

QString SaveScreenshot(QWidget* window, const QString& name);

// Saves the screenshot and checks what the file holds: a picture of the window's size (in device
// pixels) that is not blank, that is, not one colour nearly throughout. Each failure is a
// GoogleTest failure naming the screenshot. Returns the file's path, empty when none was written.
QString ExpectScreenshot(QWidget* window, const QString& name);

// ExpectScreenshot, and that the picture shows each of the texts: a control of the window that is
// shown holds it (a label, button, edit, combo box, text box, group box, tab, item of a list, tree,
// menu or menu bar), and the control's part of the picture is not blank.
QString ExpectScreenshot(QWidget* window, const QString& name, const QStringList& shown);

// The check of the texts alone, on a picture of the window already taken (`name` labels the
// failures).
class QImage;
void ExpectShown(QWidget* window, const QImage& picture, const QString& name,
                 const QStringList& shown);
