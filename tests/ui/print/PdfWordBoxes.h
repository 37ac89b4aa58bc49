#pragma once
// Where the words of a printed PDF stand: pdftotext -bbox reports every word with its box in
// points from the top-left corner of its page.

#include <QList>
#include <QRectF>
#include <QString>

struct PdfWordBox {
    int page = 0;  // from 1
    QString text;
    QRectF box;  // points; top-left origin
};

QList<PdfWordBox> PdfWords(const QString& path);

// Millimetres of a length in points.
inline double PointsToMillimetres(double points) {
    return points * 25.4 / 72.0;
}
