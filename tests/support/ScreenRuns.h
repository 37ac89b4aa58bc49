#pragma once
// Running a test again in a child process on a screen of a given size: the offscreen platform
// with that screen, or a private X server of that size managed by openbox, as on a desktop, where
// a window gets its frame from the window manager only after it was shown. The test asks whether
// it is the child run and otherwise starts it:
//
//   TEST(Placement, UnderOpenbox) {
//       if (qEnvironmentVariableIsSet("MY_CHILD")) return CheckPlaces();
//       OpenboxScreen screen(QSize(1024, 768));
//       if (!screen.Started()) GTEST_SKIP() << screen.Failure().toStdString();
//       QProcessEnvironment environment = screen.Environment();
//       environment.insert("MY_CHILD", "1");
//       RunThisTestAgain(environment, "Placement.UnderOpenbox");
//   }

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A private X server (Xvfb, on a display number it chooses itself) with openbox managing it, for
// the life of the object.
class OpenboxScreen {
public:
    explicit OpenboxScreen(const QSize& size);
    ~OpenboxScreen();
    OpenboxScreen(const OpenboxScreen&) = delete;
    OpenboxScreen& operator=(const OpenboxScreen&) = delete;

    // False when Xvfb or openbox is missing or did not start; Failure() says which.
    bool Started() const { return m_failure.isEmpty(); }
    const QString& Failure() const { return m_failure; }
    // This process's environment with the display and Qt's X11 platform.
    QProcessEnvironment Environment() const;

private:
    QString m_failure;
    QString m_display;
    QProcess m_server;
    QProcess m_manager;
    QTemporaryDir m_marks;
};

// This process's environment with the offscreen platform on one screen of the size, whose
// configuration is written into the folder.
QProcessEnvironment OffscreenScreen(const QSize& size, const QString& folder);

// Runs this test program again with the environment, only the tests the GoogleTest filter
// matches, and fails the calling test with the child's output when the child did not pass.
void RunThisTestAgain(const QProcessEnvironment& environment, const QString& filter,
                      int timeoutMs = 400000);
