#pragma once
// Renders a window offscreen into "<build>/screenshots/<name>.png", so that a person can look at
// what users see. Returns the file's path (empty when it could not be written).

#include <QString>

class QWidget;

QString SaveScreenshot(QWidget* window, const QString& name);

// Saves the screenshot and checks what the file holds: a picture of the window's size (in device
// pixels) that is not blank, that is, not one colour nearly throughout. Each failure is a
// GoogleTest failure naming the screenshot. Returns the file's path, empty when none was written.
QString ExpectScreenshot(QWidget* window, const QString& name);
