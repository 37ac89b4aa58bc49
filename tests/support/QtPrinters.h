#pragma once
// How GoogleTest prints Qt's values in a failure: a QString as its text between double quotes, a
// QStringList as the list of those, instead of the code units one by one; a QPoint as "x,y" and a
// QRect as "x,y wxh", instead of their bytes. The header is part of
// every test program's precompiled header (cmake/KavoTargets.cmake), so that every assertion on
// texts finds it.

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) *out << ", ";
        PrintTo(texts[i], out);
    }
    *out << '}';
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << point.x() << ',' << point.y();
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << ',' << rect.y() << ' ' << rect.width() << "x" << rect.height();
}
