#pragma once
// A private home for a benchmark that starts the program's application object: registering the
// modules reads and writes the program's settings, which must neither come from nor land in the
// home of whoever runs the benchmark. Made before the QApplication, it also picks the offscreen
// platform unless one is asked for.
//
//   bench::PrivateHome home("calculation-bench");
//   QApplication qt(argc, argv);

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

namespace bench {

class PrivateHome {
public:
    explicit PrivateHome(const char* name)
        : home_(QDir::tempPath() + u'/' + QLatin1String(name) + QStringLiteral("-XXXXXX")) {
        const QByteArray path = home_.path().toLocal8Bit();
        setenv("HOME", path.constData(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
        setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    QString path() const { return home_.path(); }

private:
    QTemporaryDir home_;
};

}  // namespace bench
