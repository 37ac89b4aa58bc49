#include "Screenshots.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

// The build folder (the nearest folder above the test program that holds CMakeCache.txt), else
// the test program's own folder.
QString ScreenshotFolder() {
    const QString programDir = QCoreApplication::applicationDirPath();
    QDir dir(programDir);
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt"))) {
            return dir.filePath(QStringLiteral("screenshots"));
        }
    } while (dir.cdUp());
    return QDir(programDir).filePath(QStringLiteral("screenshots"));
}

// The share of pixels, in per mille, that differ from the picture's most frequent colour.
int PerMilleOffBackground(const QImage& image) {
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
    }
    qint64 most = 0;
    for (qint64 count : counts) most = std::max(most, count);
    const qint64 all = qint64(image.width()) * image.height();
    return all == 0 ? 0 : int((all - most) * 1000 / all);
}

}  // namespace

QString SaveScreenshot(QWidget* window, const QString& name) {
    const QString folder = ScreenshotFolder();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Layouts settle in posted events: a bar hidden just before would still hold its place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return window->grab().save(path) ? path : QString();
}

QString ExpectScreenshot(QWidget* window, const QString& name) {
    const QString path = SaveScreenshot(window, name);
    const std::string label = name.toStdString();
    EXPECT_FALSE(path.isEmpty()) << label << ": not written";
    if (path.isEmpty()) return path;
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), window->size() * window->devicePixelRatio())
        << label << ": not the window's size";
    // A dialog's texts, frames and controls cover far more than this; a blank or one-colour
    // picture none.
    EXPECT_GE(PerMilleOffBackground(image), 5) << label << ": blank";
    return path;
}
