#pragma once
// Renders a window offscreen into "<build>/screenshots/<name>.png", so that a person can look at
// what users see. Returns the file's path (empty when it could not be written).

#include <QString>

class QWidget;

QString SaveScreenshot(QWidget* window, const QString& name);
