#include "Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace {

// The build folder: the parent of the tests' temporary folder, else beside the test program.
QString ScreenshotFolder() {
    const QString tmp = qEnvironmentVariable("KAVO_TEST_TMP");
    const QString build = tmp.isEmpty() ? QCoreApplication::applicationDirPath()
                                        : QDir(tmp).absoluteFilePath(QStringLiteral(".."));
    return QDir::cleanPath(build + QStringLiteral("/screenshots"));
}

}  // namespace

QString SaveScreenshot(QWidget* window, const QString& name) {
    const QString folder = ScreenshotFolder();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return window->grab().save(path) ? path : QString();
}
