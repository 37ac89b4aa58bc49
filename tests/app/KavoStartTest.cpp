// Runs the real program as a user would start it, in a folder of its own with a private home, and
// ends it the way a session end does.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/app/SysCsTabShape.h"
#include "tests/support/Waiting.h"

namespace {

// True once the process has its own SIGTERM handler: from then on a SIGTERM closes the window
// instead of killing the process (the kernel lists caught signals in /proc/<pid>/status).
bool CatchesSigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
        return mask & (1ull << (SIGTERM - 1));
    }
    return false;
}

class KavoStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        QDir(root_.path()).mkpath(QStringLiteral("bin"));
        QDir(root_.path()).mkpath(QStringLiteral("home"));
        program_ = root_.filePath(QStringLiteral("bin/kavo"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KAVO_EXECUTABLE), program_));
        pst_ = root_.filePath(QStringLiteral("bin/kavo.PST"));
    }

    // Starts the program, waits until it watches SIGTERM and has its parameter database, sends
    // SIGTERM (which cancels the login, and so the start-up) and returns the exit code (-1 when
    // it did not end normally).
    int RunAndTerminate(bool parametersAppear = true) {
        const QString home = root_.filePath(QStringLiteral("home"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program_, {});
        if (!process.waitForStarted(kEffectWaitMs)) return -1;

        (void)QTest::qWaitFor(
            [&] {
                return ((!parametersAppear || QFile::exists(pst_)) &&
                        CatchesSigterm(process.processId())) ||
                       process.state() != QProcess::Running;
            },
            kEffectWaitMs);
        if (parametersAppear) {
            EXPECT_TRUE(QFile::exists(pst_)) << "no parameter database appeared";
        }
        // A first start waits in the login dialog for a year data file, a start without a
        // parameter database in the message that says why: neither ends by itself.
        EXPECT_FALSE(process.waitForFinished(300)) << "start-up ended without a word";
        EXPECT_EQ(process.state(), QProcess::Running) << "start-up ended without a word";
        ::kill(pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(kEffectWaitMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end on SIGTERM";
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir root_;
    QString program_;
    QString pst_;
};

}  // namespace

TEST_F(KavoStart, FirstStartCreatesTheParameterDatabaseWaitsForTheLoginAndEndsOnSigterm) {
    ASSERT_EQ(RunAndTerminate(), 0);
    const auto db = platform::db::Database::Open(pst_);
    ExpectSysCsTabShape(*db);
    EXPECT_EQ(QDir(root_.filePath(QStringLiteral("bin"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("kavo"), QStringLiteral("kavo.PST")}));
    // No login happened: nothing was remembered for the next start.
    EXPECT_FALSE(QFileInfo::exists(root_.filePath(QStringLiteral("home/.config/ZiVezer"))));
}

TEST_F(KavoStart, AFolderInPlaceOfTheParameterDatabaseEndsWithAFailureStatus) {
    ASSERT_TRUE(QDir().mkpath(pst_));
    EXPECT_EQ(RunAndTerminate(false), 1);
    EXPECT_TRUE(QFileInfo(pst_).isDir());
}

TEST_F(KavoStart, LaterStartsKeepTheParameters) {
    ASSERT_EQ(RunAndTerminate(), 0);
    {
        const auto db = platform::db::Database::Open(pst_);
        db->Execute(
            QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(1201,-2,'','2')"));
    }
    ASSERT_EQ(RunAndTerminate(), 0);
    const auto db = platform::db::Database::Open(pst_);
    platform::db::Recordset row(
        *db, QStringLiteral("Select CsVal From SysCsTab Where Cs=1201 And CsN=-2"));
    ASSERT_FALSE(row.IsEOF());
    EXPECT_EQ(row.GetText(0), QStringLiteral("2"));
}
