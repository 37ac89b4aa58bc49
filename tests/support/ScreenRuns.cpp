#include "ScreenRuns.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

// Starts and ends of servers wait on the programs, never on the clock; a loaded machine starts
// them slowly.
constexpr int kStartTimeoutMs = 60000;

}  // namespace

OpenboxScreen::OpenboxScreen(const QSize& size) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) {
        m_failure = QStringLiteral("Xvfb or openbox is not installed");
        return;
    }
    // The server writes the display number it took on its standard output: no two tests running
    // at once ask for the same one.
    m_server.start(
        xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(kStartTimeoutMs)) {
        m_failure = QStringLiteral("Xvfb did not start");
        return;
    }
    while (!m_server.canReadLine() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(kStartTimeoutMs);
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (number.isEmpty()) {
        m_failure = QStringLiteral("Xvfb did not start: ") +
                    QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_display = QStringLiteral(":") + number;
    // openbox runs its start-up command once it manages the screen: the windows shown from then
    // on are framed as they show.
    const QString ready = m_marks.filePath(QStringLiteral("managing"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_manager.setProcessEnvironment(environment);
    m_manager.start(openbox, {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    if (!m_manager.waitForStarted(kStartTimeoutMs) ||
        !QTest::qWaitFor([&] { return QFileInfo::exists(ready); }, kStartTimeoutMs))
        m_failure = QStringLiteral("openbox did not take over ") + m_display;
}

OpenboxScreen::~OpenboxScreen() {
    for (QProcess* process : {&m_manager, &m_server}) {
        if (process->state() == QProcess::NotRunning) continue;
        process->terminate();
        if (!process->waitForFinished(kStartTimeoutMs)) {
            process->kill();
            process->waitForFinished();
        }
    }
}

QProcessEnvironment OpenboxScreen::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QProcessEnvironment OffscreenScreen(const QSize& size, const QString& folder) {
    const QString path =
        folder + QStringLiteral("/screen-%1x%2.json").arg(size.width()).arg(size.height());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, )"
                                  R"("width": %1, "height": %2}]})")
                       .arg(size.width())
                       .arg(size.height())
                       .toUtf8());
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + path);
    return environment;
}

void RunThisTestAgain(const QProcessEnvironment& environment, const QString& filter,
                      int timeoutMs) {
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // A login makes its account set's folder the current one; a test before this one in the same
    // process may have removed it, and the child could not start in it.
    run.setWorkingDirectory(QCoreApplication::applicationDirPath());
    QStringList arguments{QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=") + filter};
    // Unbuffered, so that a child that crashes still shows how far it came.
    const QString unbuffered = QStandardPaths::findExecutable(QStringLiteral("stdbuf"));
    if (!unbuffered.isEmpty()) {
        arguments.prepend(QStringLiteral("-o0"));
        run.start(unbuffered, arguments);
    } else {
        run.start(arguments.takeFirst(), arguments);
    }
    const bool finished = run.waitForFinished(timeoutMs);
    if (!finished) {
        run.kill();
        run.waitForFinished();
    }
    const std::string output = QString::fromLocal8Bit(run.readAll()).toStdString();
    ASSERT_TRUE(finished) << "the child run did not end:\n" << output;
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    // A filter that matched nothing passes without running anything.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
