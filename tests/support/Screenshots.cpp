#include "Screenshots.h"

#include <QCoreApplication>
#include <QDir>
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

}  // namespace

QString SaveScreenshot(QWidget* window, const QString& name) {
    const QString folder = ScreenshotFolder();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return window->grab().save(path) ? path : QString();
}
