// Test entry point: every test process gets a private home folder (settings, data root and the
// parameter database never touch the user's own) and the "C" numeric locale the program uses;
// GUI tests also get Qt's Chinese translations, as the program loads them. Every test starts from
// an empty home and clipboard, as it does when ctest runs it alone, so that a run of the whole
// program gives the same results.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>

#ifdef KAVO_TEST_GUI
#include <QApplication>
#include <QClipboard>

#include "platform/app/QtTranslations.h"
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

namespace {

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

}  // namespace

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

    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
#ifdef KAVO_TEST_GUI
    platform::app::LoadQtTranslations();  // Qt's own windows read as the program shows them
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome(home.path()));
    return RUN_ALL_TESTS();
}
