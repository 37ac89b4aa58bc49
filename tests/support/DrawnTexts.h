#pragma once
// The texts a widget shows, as a person reads them off the screen: the widget draws itself anew
// (as at any repaint) onto a device that keeps every string drawn, with the point of its baseline
// in the widget's coordinates.
//
//   const QStringList row = DrawnLine(view, QStringLiteral("合"));   // {"合  计", "借", "800"}

#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

struct DrawnText {
    QPointF at;  // the start of its baseline
    QString text;
};

// Every string the widget draws, in the order drawn.
std::vector<DrawnText> DrawnTexts(QWidget* widget);

// The strings drawn on the baseline of the first string containing `marker`, from left to right;
// empty when none contains it.
QStringList DrawnLine(QWidget* widget, const QString& marker);
