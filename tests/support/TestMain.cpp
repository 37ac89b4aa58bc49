// Test entry point: every test process gets a private home folder (settings, data root and the
// parameter database never touch the user's own), the "C" locale, and the fonts the install script
// installs and no others (tests count rows per page and measure text in these fonts' metrics,
// whatever else the machine has); GUI tests also get Qt's Chinese translations, as the program
// loads them, and ticks that stand still but for the pauses a test makes (PressKeysAtPace), so
// that keys a test sends at once are never taken apart by a loaded machine. Every case starts from
// an empty home and clipboard, as it does when it runs alone, so that the cases of a suite, which
// ctest runs in one process, and a run of the whole program give the same results. A case that
// hangs ends the program, named (tests/support/CaseWatchdog.h); what
// became of each case is written as it happens for the suite's gate (tests/support/CaseReport.h),
// which fails a suite whose process ended before all its cases passed. In GUI tests an exception
// that leaves an event handler fails the running test (tests/support/LastResort.h), and so does a
// dialog with an Alt letter that two of its controls share (tests/support/MnemonicClashes.h).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>

#include "tests/support/CaseReport.h"
#include "tests/support/CaseWatchdog.h"

#ifdef KAVO_TEST_GUI
#include <QClipboard>
#include <QMetaEnum>
#include <QWidget>

#include "platform/app/GuardedApplication.h"
#include "platform/app/QtTranslations.h"
#include "platform/io/Clock.h"
#include "tests/support/LastResort.h"
#include "tests/support/MnemonicClashes.h"
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// A test program never waits for the disk to flush what it wrote. A flush guards against a power
// cut, which no test makes: the writes of a killed process stay in the system's cache (the kill
// tests kill child programs of their own, which flush as the program does), and a failing disk is
// a file layer of its own (tests/support/FailingDisk.h). The year files' connections commit many
// times a case, and waiting for the flushes took a quarter of the tests' time on a busy disk.
// Defined in the test program, these take the C library's place in every library it loads,
// SQLite's included; a descriptor that is not open is still refused.
extern "C" int fsync(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
}

extern "C" int fdatasync(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 ? -1 : 0;
}

namespace {

#ifdef KAVO_TEST_GUI
int programLastResorts = 0;

// "MouseButtonPress to QPushButton \"okButton\" in OperatorEditDlg \"操作员\"".
QString WhereFrom(QObject* receiver, QEvent* event) {
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    QString where = type ? QString::fromLatin1(type) : QString::number(int(event->type()));
    const auto named = [](const QObject* object) {
        QString name = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            name += QStringLiteral(" \"%1\"").arg(object->objectName());
        return name;
    };
    where += QStringLiteral(" to ") + named(receiver);
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
        const QWidget* window = widget->window();
        if (window != widget) where += QStringLiteral(" in ") + named(window);
        if (!window->windowTitle().isEmpty())
            where += QStringLiteral(" \"%1\"").arg(window->windowTitle());
    }
    return where;
}

// The program's own application object, whose last resort fails the running test.
class TestApplication : public platform::app::GuardedApplication {
public:
    using GuardedApplication::GuardedApplication;

protected:
    void Unhandled(const std::exception& error, QObject* receiver, QEvent* event) override {
        if (ProgramLastResort::Active()) {
            GuardedApplication::Unhandled(error, receiver, event);
            return;
        }
        ADD_FAILURE() << "An exception left the handler of "
                      << WhereFrom(receiver, event).toStdString() << ": " << error.what();
    }
};
#endif

class FreshHome : public ::testing::EmptyTestEventListener {
public:
    explicit FreshHome(const QString& path) : home_(path) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        for (const QFileInfo& entry :
             home_.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
#ifdef KAVO_TEST_GUI
        QGuiApplication::clipboard()->clear();
#endif
    }

private:
    QDir home_;
};

// A fontconfig file that lists only the fonts the install script installs (WenQuanYi Micro Hei
// for Chinese, DejaVu for Latin), with the system's rules; tests that print with other fonts add
// them as application fonts (tests/support/NotoCjkFonts.h).
void PinFonts(const QString& folder) {
    const QString path = folder + QStringLiteral("/fonts.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/wqy</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir>%1/cache</cachedir>
</fontconfig>
)")
                   .arg(folder)
                   .toUtf8());
    file.close();
    setenv("FONTCONFIG_FILE", QFile::encodeName(path).constData(), 1);
}

}  // namespace

#ifdef KAVO_TEST_GUI
ProgramLastResort::ProgramLastResort() {
    ++programLastResorts;
}

ProgramLastResort::~ProgramLastResort() {
    --programLastResorts;
}

bool ProgramLastResort::Active() {
    return programLastResorts > 0;
}
#endif

int main(int argc, char** argv) {
    const char* base = std::getenv("KAVO_TEST_TMP");
    QString root = base ? QString::fromLocal8Bit(base) : QDir::tempPath();
    QDir().mkpath(root);
    QTemporaryDir home(root + "/home-XXXXXX");
    const QByteArray homePath = home.path().toLocal8Bit();
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (homePath + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (homePath + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", homePath.constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Dates, sizes and the system's locale as on a machine set to no language.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    // KAVO_TEST_FONTS=system keeps the machine's own fonts (to see what a desktop prints).
    QTemporaryDir fonts(root + "/fonts-XXXXXX");
    if (qEnvironmentVariable("KAVO_TEST_FONTS") != QLatin1String("system")) PinFonts(fonts.path());

    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
#ifdef KAVO_TEST_GUI
    platform::app::LoadQtTranslations();  // Qt's own windows read as the program shows them
    platform::io::AdvanceTicksForTests(0);
    WatchMnemonicClashes(&app);
#endif
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new FreshHome(home.path()));
    if (CaseReport* report = CaseReport::FromEnvironment()) listeners.Append(report);
    if (const auto limits = CaseWatchdog::LimitsFromEnvironment())
        listeners.Append(new CaseWatchdog(*limits));
    return RUN_ALL_TESTS();
}
