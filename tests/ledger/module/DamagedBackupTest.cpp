// A restore from a damaged backup archive: whatever the damage, the year file stays byte for byte
// as it was and the message says what is wrong; a sound archive, with or without its checksum,
// still restores.

#include <QFile>
#include <cstring>
#include <initializer_list>

#include "platform/app/MessageCodes.h"
#include "platform/db/Transaction.h"
#include "shell/backup/DataFileRestore.h"
#include "shell/backup/QvMDBBak.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/DatabaseRows.h"

namespace {

// The bytes of an amount as the archive holds it.
QByteArray AmountBytes(double amount) {
    QByteArray bytes(sizeof amount, '\0');
    std::memcpy(bytes.data(), &amount, sizeof amount);
    return bytes;
}

// The 72 bytes of the checksum a backup ends with: without them the archive is one of an older
// backup.
constexpr qsizetype kChecksumBytes = 72;

const QString kFailed = QStringLiteral("数据恢复失败！\n  系统将试图复原原数据！");
const QString kChecksumFault =
    QStringLiteral("文件已损坏：其中的数据与备份时记下的校验和不符，不能用它恢复数据！");

class DamagedBackupTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        // A posted voucher of many lines and an entered one.
        AddVoucherRow(Db(), "03", "0001", "4");
        for (int rn = 1; rn <= 3; ++rn)
            AddLineRow(Db(), "03", "0001", rn, "收款", "1001", 1, 100.1, 0, "4");
        AddLineRow(Db(), "03", "0001", 4, "收款", "1002", -1, 300.3, 0, "4");
        AddVoucherRow(Db(), "04", "0001", "0");
        AddLineRow(Db(), "04", "0001", 1, "付款", "1001", 1, 1234.57, 0, "0");
        AddLineRow(Db(), "04", "0001", 2, "付款", "1002", -1, 1234.57, 0, "0");
        archive = app.Folder() + QStringLiteral("/2007.kvd.bak");
        ASSERT_TRUE(CQvMDBBak(&Db()).SaveToFile(archive, CQvMDBBak::kWithChecksum));
        saved = FileBytes(archive);
    }

    // The archive with the bytes of one amount replaced by those of another.
    static QByteArray Replaced(QByteArray bytes, double from, double to) {
        const qsizetype at = bytes.indexOf(AmountBytes(from));
        EXPECT_GE(at, 0);
        return bytes.replace(at, sizeof(double), AmountBytes(to));
    }

    void Write(const QByteArray& bytes) {
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The damage made by `sql` written into an archive as an older backup wrote it, without its
    // checksum (the file itself left as it was): its restore is refused with `fault` and the
    // year file keeps `before`.
    void ExpectAnOldArchiveRefused(const char* sql, const QString& fault,
                                   const QByteArray& before) {
        {
            const platform::db::Transaction undone(Db());
            Db().Execute(QString::fromUtf8(sql));
            ASSERT_TRUE(CQvMDBBak(&Db()).SaveToFile(archive, CQvMDBBak::kWithChecksum));
        }
        const QByteArray bytes = FileBytes(archive);
        Write(bytes.left(bytes.size() - kChecksumBytes));
        messages.Clear();
        EXPECT_FALSE(RestoreDataFile(app, archive));
        EXPECT_EQ(messages.Texts(),
                  (QStringList{
                      QStringLiteral("备份件中的数据已损坏：%1。\n不能用它恢复数据！").arg(fault),
                      kFailed}));
        EXPECT_EQ(FileBytes(YearPath()), before);
    }

    // One damage of a table: what it is, the SQL that makes it and the fault the restore names.
    struct Damage {
        const char* damage;
        const char* sql;
        QString fault;
    };
    void ExpectOldArchivesRefused(std::initializer_list<Damage> damages, const QByteArray& before) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(d.damage);
            ExpectAnOldArchiveRefused(d.sql, d.fault, before);
        }
    }

    QString archive;
    QByteArray saved;
};

TEST_F(DamagedBackupTest, ADamagedArchiveIsRefusedAndTheYearFileKept) {
    QByteArray flipped = saved;
    const qsizetype amountAt = saved.indexOf(AmountBytes(1234.57));
    ASSERT_GE(amountAt, 0);
    flipped[amountAt + 3] = char(flipped[amountAt + 3] ^ 0x10);
    const QByteArray old = saved.left(saved.size() - kChecksumBytes);
    const QString unbalanced = QStringLiteral(
        "备份件中的数据已损坏：03月的0001号凭证已过账而借贷不平衡（借方合计300.30，"
        "贷方合计400.30）。\n不能用它恢复数据！");

    const struct {
        const char* damage;
        QByteArray bytes;
        QStringList shown;
    } cases[] = {
        {"a flipped bit in an entered voucher's amount", flipped, {kChecksumFault, kFailed}},
        {"another integer in a posted voucher's amount",
         Replaced(saved, 300.3, 400.3),
         {kChecksumFault, kFailed}},
        {"a truncated archive",
         saved.left(saved.size() - 100),
         {QStringLiteral("非预期的文件格式。"), kFailed}},
        {"a truncated checksum",
         saved.left(saved.size() - 1),
         {QStringLiteral("非预期的文件格式。"), kFailed}},
        {"an old archive with an unbalanced posted voucher",
         Replaced(old, 300.3, 400.3),
         {unbalanced, kFailed}},
    };
    const QByteArray before = FileBytes(YearPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        Write(c.bytes);
        messages.Clear();
        EXPECT_FALSE(RestoreDataFile(app, archive));
        EXPECT_EQ(messages.Texts(), c.shown);
        EXPECT_EQ(FileBytes(YearPath()), before);
        EXPECT_TRUE(Db().IsOpen());
    }
}

TEST_F(DamagedBackupTest, AVoucherThatIsNotWholeIsRefused) {
    const QByteArray before = FileBytes(YearPath());
    ExpectOldArchivesRefused(
        {
            {"a line without its voucher", "Delete From CerDir Where TT='04'",
             QStringLiteral("04月的0001号凭证有分录而无凭证头")},
            {"a voucher without lines", "Delete From P0 Where TT='04'",
             QStringLiteral("04月的0001号凭证没有分录")},
            {"a voucher that lost its first line", "Delete From P0 Where TT='04' And RN=1",
             QStringLiteral("04月的0001号凭证的分录不全（1行分录的行号不是1至1）")},
            {"a line numbered as another", "Update P0 Set RN=1 Where TT='04' And RN=2",
             QStringLiteral("04月的0001号凭证的分录不全（2行分录的行号不是1至2）")},
        },
        before);
}

// An older backup (no checksum) whose lines were moved or changed so that their numbers still run
// 1..n: a line that disagrees with its voucher's header in what the store copies into it is
// refused as damage, and the year file is kept. Vouchers 05-0001 (20 lines, of the 10th) and
// 05-0002 (19 lines, of the 18th) are entered and balanced before the damage.
TEST_F(DamagedBackupTest, ALineThatDisagreesWithItsVoucherHeaderIsRefused) {
    for (const auto& [number, lineCount] : {std::pair{"0001", 20}, std::pair{"0002", 19}}) {
        AddVoucherRow(Db(), "05", number, "0");
        for (int rn = 1; rn < lineCount; ++rn)
            AddLineRow(Db(), "05", number, rn, "调拨", "1001", 1, rn, 0, "0");
        AddLineRow(Db(), "05", number, lineCount, "调拨", "1002", -1,
                   lineCount * (lineCount - 1) / 2, 0, "0");
    }
    for (const char* table : {"CerDir", "P0"})
        Db().Execute(QStringLiteral("Update %1 Set T='20070518' Where TT='05' And CER='0002'")
                         .arg(QLatin1String(table)));
    const QByteArray before = FileBytes(YearPath());
    ExpectOldArchivesRefused(
        {
            {"the last line moved from the first voucher to the second",
             "Update P0 Set CER='0002' Where TT='05' And CER='0001' And RN=20",
             QStringLiteral("05月的0002号凭证第20行的日期“20070510”与凭证头的“20070518”不符")},
            {"a line posted in an entered voucher", "Update P0 Set MK='4' Where TT='05' And RN=3",
             QStringLiteral("05月的0001号凭证第3行的状态“4”与凭证头的“0”不符")},
            {"a line of another preparer",
             "Update P0 Set OPNO='103' Where TT='05' And CER='0002' And RN=7",
             QStringLiteral("05月的0002号凭证第7行的制单人“103”与凭证头的“102”不符")},
            {"a line of a generated voucher in an ordinary one",
             "Update P0 Set LY='3' Where TT='04' And RN=2",
             QStringLiteral("04月的0001号凭证第2行的来源“3”与凭证头的“0”不符")},
        },
        before);
}

// An older backup whose voucher headers are not as the store writes them: a posted voucher that
// names no reviewer, or one voucher's header held twice, is refused as damage. An entered voucher
// that names a reviewer is what the standard interface's import makes, and restores.
TEST_F(DamagedBackupTest, AHeaderTheStoreDoesNotWriteIsRefused) {
    const QByteArray before = FileBytes(YearPath());
    ExpectOldArchivesRefused(
        {
            {"a posted voucher without its reviewer", "Update CerDir Set OPN='' Where TT='03'",
             QStringLiteral("03月的0001号凭证已过账而没有复核人")},
            {"a voucher's header held twice",
             "Insert Into CerDir Select * From CerDir Where TT='04'",
             QStringLiteral("04月的0001号凭证有2个凭证头")},
        },
        before);
    {
        const platform::db::Transaction undone(Db());
        Db().Execute(QStringLiteral("Update CerDir Set OPN='103' Where TT='04'"));
        ASSERT_TRUE(CQvMDBBak(&Db()).SaveToFile(archive, CQvMDBBak::kWithChecksum));
    }
    const QByteArray bytes = FileBytes(archive);
    Write(bytes.left(bytes.size() - kChecksumBytes));
    messages.Clear();
    EXPECT_TRUE(RestoreDataFile(app, archive));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
    EXPECT_EQ(Text(QStringLiteral("Select Trim(OPN) From CerDir Where TT='04'")),
              QStringLiteral("103"));
}

// What files older than a column lack is not compared: the column itself, which a rebuild from
// their archive leaves NULL, or the lines' operator left empty. Such an archive restores.
TEST_F(DamagedBackupTest, WhatOlderFilesLackIsNotCompared) {
    for (const char* sql : {"Update P0 Set OPNO=Null", "Update P0 Set OPNO=''",
                            "Update P0 Set LY=Null,bz=Null", "Update CerDir Set bz=Null"}) {
        SCOPED_TRACE(sql);
        const platform::db::Transaction undone(Db());
        Db().Execute(QString::fromUtf8(sql));
        EXPECT_EQ(Ledger().CheckDataFile(Db()), QString());
    }
    {
        const platform::db::Transaction undone(Db());
        Db().Execute(QStringLiteral("Update P0 Set OPNO=''"));
        ASSERT_TRUE(CQvMDBBak(&Db()).SaveToFile(archive, CQvMDBBak::kWithChecksum));
    }
    const QByteArray bytes = FileBytes(archive);
    Write(bytes.left(bytes.size() - kChecksumBytes));
    EXPECT_TRUE(RestoreDataFile(app, archive));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where Rtrim(CER)<>'' And OPNO=''")), 6);
}

// A text GBK cannot hold that another program wrote into the year file stops the backup, which
// says where it is in the books: the voucher, its line and column, or the account.
TEST_F(DamagedBackupTest, ABackupNamesTheVoucherOrAccountOfATextItCannotWrite) {
    const struct {
        const char* sql;
        QString shown;
    } cases[] = {
        {"Update P0 Set MRY='收入€' Where TT='04' And RN=2",
         QStringLiteral("04月的0001号凭证第2行的摘要的文字“收入€”")},
        {"Insert Into P0(T,TT,CER,RN,MRY,KNO,F,MY,NU,MK,OPNO,LY,bz) Values('20070101','01','',0,"
         "'上年结转😀','1001',1,5,0,'4','101','0','0')",
         QStringLiteral("会计科目“1001”的年初余额行的摘要的文字“上年结转😀”")},
        {"Insert Into SUBT(KNO,NA,CLAS) Values('1009','现金€',1)",
         QStringLiteral("会计科目“1009”的名称的文字“现金€”")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const platform::db::Transaction undone(Db());
        Db().Execute(QString::fromUtf8(c.sql));
        messages.Clear();
        EXPECT_FALSE(CQvMDBBak(&Db()).SaveToFile(archive, CQvMDBBak::kWithChecksum));
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts().front().startsWith(c.shown))
            << messages.Texts().front().toStdString();
    }
}

TEST_F(DamagedBackupTest, ASoundArchiveRestoresWithOrWithoutItsChecksum) {
    const QString success = QStringLiteral("数据恢复成功！\n  请退出重新注册。");
    for (const QByteArray& bytes : {saved, saved.left(saved.size() - kChecksumBytes)}) {
        Write(bytes);
        Db().Execute(QStringLiteral("Delete From P0 Where TT='03'"));
        messages.Clear();
        EXPECT_TRUE(RestoreDataFile(app, archive));
        EXPECT_EQ(messages.Texts(), QStringList{success});
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='03'")), 4);
    }
}

// An archive many times the size of the blocks the checksum is read in: damage far from its start
// is found as well as near it, and the whole archive restores.
TEST_F(DamagedBackupTest, ALargeArchiveIsCheckedToItsLastByte) {
    constexpr int kLines = 5000;
    {
        platform::db::Transaction lines(Db());
        AddVoucherRow(Db(), "05", "0001", "4");
        for (int rn = 1; rn <= kLines; ++rn)
            AddLineRow(Db(), "05", "0001", rn, QStringLiteral("第%1行收款").arg(rn), "1001", 1,
                       rn == kLines ? 98765.43 : 10.01, 0, "4");
        AddLineRow(Db(), "05", "0001", kLines + 1, "合计", "1002", -1,
                   10.01 * (kLines - 1) + 98765.43, 0, "4");
        lines.Commit();
    }
    ASSERT_TRUE(CQvMDBBak(&Db()).SaveToFile(archive, CQvMDBBak::kWithChecksum));
    const QByteArray large = FileBytes(archive);
    ASSERT_GT(large.size(), 4 << 16);
    const qsizetype lastAmount = large.indexOf(AmountBytes(98765.43));
    ASSERT_GT(lastAmount, 2 << 16);

    QByteArray damaged = large;
    damaged[lastAmount + 3] = char(damaged[lastAmount + 3] ^ 0x10);
    const QByteArray before = FileBytes(YearPath());
    Write(damaged);
    messages.Clear();
    EXPECT_FALSE(RestoreDataFile(app, archive));
    EXPECT_EQ(messages.Texts(), (QStringList{kChecksumFault, kFailed}));
    EXPECT_EQ(FileBytes(YearPath()), before);

    Write(large);
    Db().Execute(QStringLiteral("Delete From P0 Where TT='05'"));
    messages.Clear();
    EXPECT_TRUE(RestoreDataFile(app, archive));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("数据恢复成功！\n  请退出重新注册。")});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where TT='05'")), kLines + 1);
}

TEST_F(DamagedBackupTest, TheKeptArchiveOfAnOlderBackupStillRestores) {
    // Written before backups carried a checksum, by a program of other modules and from another
    // set: the questions about its tables, rows and identity code are answered Yes.
    for (int i = 0; i < 4; ++i) messages.Answer(platform::app::IDYES);
    EXPECT_TRUE(
        RestoreDataFile(app, QStringLiteral(KAVO_SOURCE_DIR "/tests/fixtures/backup-2007.bak")));
    ASSERT_EQ(messages.Texts().size(), 5) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("数据恢复成功！\n  请退出重新注册。"));
    EXPECT_EQ(Text(QStringLiteral("Select Rtrim(AN) From SysTab")), QStringLiteral("ID-1"));
}

}  // namespace
