// Generating purchase vouchers and deleting generated vouchers, killed part-way (SIGKILL at random
// moments, 50 times each): after every kill, once the year data file is opened again, every goods
// document and its lines link exactly the generated voucher made from it that exists, every
// generated voucher is linked by its document, and nothing is left recorded as pending.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <random>

#include "business/module/BusinessModule.h"
#include "ledger/generator/PendingVoucherLinks.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "tests/business/support/BusinessDataFile.h"

namespace {

using platform::db::Database;

constexpr int kDocuments = 12;
constexpr int kKillsPerOperation = 50;

class GeneratorKillTest : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        InstallVoucherGenerator();
        // Purchase documents of their own, two lines each, none linked.
        platform::db::Transaction transaction(Data());
        Data().Execute(QStringLiteral("Delete From GdDir Where Yw='0'"));
        Data().Execute(QStringLiteral("Delete From P3 Where YW='0'"));
        for (int i = 1; i <= kDocuments; ++i) {
            const QString number = QString::number(100000 + i);
            Data().Execute(QStringLiteral("Insert Into GdDir(Yw,GNo,PTT,PT,TT,Cer) "
                                          "Values('0','%1','03','20070301','','')")
                               .arg(number));
            for (int line = 1; line <= 2; ++line)
                Data().Execute(QStringLiteral("Insert Into P3(YW,GNO,PTT,PT,TT,CER,RN) "
                                              "Values('0','%1','03','20070301','','',%2)")
                                   .arg(number)
                                   .arg(line));
        }
        transaction.Commit();
        CloseFiles();
        TakeSnapshot();
    }
    void TearDown() override {
        RegisterVoucherGeneratorLink({});
        BusinessFixture::TearDown();
    }

    void CloseFiles() {
        data.reset();
        app.GetSession().CloseDatabase();
    }
    // Opens the year data file as a login does, which completes what a killed program left.
    void OpenFiles() {
        ASSERT_TRUE(
            app.GetSession().Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
        Ledger().CreateTables(Db());
        data = Database::Open(DataFilePath());
    }
    void TakeSnapshot() {
        yearBytes = FileBytes(YearPath());
        dataBytes = FileBytes(DataFilePath());
    }
    static QByteArray FileBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Puts both files back as the snapshot holds them, without what a killed run left beside.
    void ResetFiles() {
        const QDir folder(app.Folder());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QLatin1String("2007."))) QFile::remove(folder.filePath(name));
        for (const auto& [path, bytes] :
             {std::pair{YearPath(), yearBytes}, std::pair{DataFilePath(), dataBytes}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    std::unique_ptr<QProcess> StartChild(const QString& operation) {
        auto child = std::make_unique<QProcess>();
        child->setProgram(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/business_generator_kill_child"));
        child->setArguments({operation, YearPath()});
        child->start();
        EXPECT_TRUE(child->waitForStarted());
        while (!child->canReadLine() && child->state() == QProcess::Running)
            child->waitForReadyRead(10000);
        EXPECT_EQ(child->readLine(), QByteArray("go\n"));
        return child;
    }
    // One run to the end; its length in milliseconds.
    qint64 RunToTheEnd(const QString& operation) {
        const std::unique_ptr<QProcess> child = StartChild(operation);
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        return timer.elapsed();
    }

    void KillAtRandomMoments(const QString& operation, qint64 length) {
        std::mt19937 random(20070310);
        // Within the first nine tenths, so that the child is still at work when it is killed.
        std::uniform_int_distribution<qint64> moment(0, std::max<qint64>(length * 9 / 10, 1));
        int killedRunning = 0;
        int leftPending = 0;
        for (int kill = 0; kill < kKillsPerOperation; ++kill) {
            ResetFiles();
            const qint64 after = moment(random);
            SCOPED_TRACE(after);
            const std::unique_ptr<QProcess> child = StartChild(operation);
            QThread::msleep(static_cast<unsigned long>(after));
            if (child->state() == QProcess::Running) ++killedRunning;
            child->kill();
            child->waitForFinished(10000);
            {
                const std::unique_ptr<Database> year = Database::Open(YearPath());
                if (!ReadPendingVoucherLinks(*year).isEmpty()) ++leftPending;
            }
            OpenFiles();
            ExpectInStep();
            EXPECT_TRUE(ReadPendingVoucherLinks(Db()).isEmpty());
            CloseFiles();
            if (HasFailure()) break;
        }
        EXPECT_GE(killedRunning, kKillsPerOperation / 2);
        std::printf("%s in %lld ms: %d kills, %d while running, %d left links pending\n",
                    qPrintable(operation), static_cast<long long>(length), kKillsPerOperation,
                    killedRunning, leftPending);
    }

    // Every purchase document, and each of its lines, links the generated voucher made from it
    // that exists, or nothing; every generated voucher is linked by its document.
    void ExpectInStep() {
        QMap<QString, QString> voucherOfDocument;  // document -> "TT/CER"
        {
            platform::db::Recordset vouchers(
                Db(), QStringLiteral("Select Distinct c.TT+'/'+c.CER,p.MRY From CerDir c,P0 p "
                                     "Where c.TT=p.TT And c.CER=p.CER And c.LY='1'"));
            for (; !vouchers.IsEOF(); vouchers.MoveNext()) {
                const QString document = vouchers.GetText(1);
                EXPECT_FALSE(voucherOfDocument.contains(document))
                    << "two vouchers of " << document.toStdString();
                voucherOfDocument[document] = vouchers.GetText(0);
            }
        }
        for (const char* table : {"GdDir", "P3"}) {
            platform::db::Recordset links(
                Data(), QStringLiteral("Select GNo,TT+'/'+CER From %1 Where Yw='0'")
                            .arg(QLatin1String(table)));
            for (; !links.IsEOF(); links.MoveNext()) {
                const QString document = links.GetText(0);
                const QString link = links.GetText(1);
                EXPECT_EQ(link, voucherOfDocument.value(document, QStringLiteral("/")))
                    << table << ' ' << document.toStdString();
            }
        }
    }

    QByteArray yearBytes;
    QByteArray dataBytes;
};

TEST_F(GeneratorKillTest, AKilledGenerationLeavesEveryDocumentLinkedToTheVoucherThatExists) {
    const qint64 length = RunToTheEnd(QStringLiteral("generate"));
    OpenFiles();
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir Where LY='1'")), kDocuments);
    ExpectInStep();
    CloseFiles();
    KillAtRandomMoments(QStringLiteral("generate"), length);
}

TEST_F(GeneratorKillTest, AKilledDeletionLeavesNoDocumentLinkedToAVoucherThatIsGone) {
    RunToTheEnd(QStringLiteral("generate"));
    TakeSnapshot();
    const qint64 length = RunToTheEnd(QStringLiteral("delete"));
    OpenFiles();
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir Where LY='1'")), 0);
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From GdDir Where Yw='0' And CER<>''")), 0);
    CloseFiles();
    KillAtRandomMoments(QStringLiteral("delete"), length);
}

}  // namespace
