// The application's import of the standard interface over the real ledger: a folder the ledger
// refuses, for a damaged file or a row the engine refuses, ends the import with the rebuilt file
// discarded and the open year file byte for byte as it was.

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "core/files/GbkTextFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/app/MessageCodes.h"
#include "shell/login/AccountSetSearch.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/ledger/support/TableText.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "ui/dialogs/CFolderBrowseDlg.h"

namespace {

class ApplicationImportTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        folder = app.Folder() + QStringLiteral("/exchange");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QByteArray YearFileHash() {
        QFile file(YearPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    QString folder;
};

// An account the engine refuses.
TEST_F(ApplicationImportTest, ApplicationImportThatFailsLeavesTheOpenFileAsItWas) {
    AddAccountRow(Db(), "9999", "旧账户");
    const QString index = QStringLiteral("[帐套]\n帐套名称=测试\n单位名称=测试\n会计年度=2007\n") +
                          GetLedgerStdInterfaceIndex(Db());
    ASSERT_TRUE(WriteGbkTextFile(QDir(folder).filePath(QStringLiteral("Format.int")), index));
    ASSERT_TRUE(WriteGbkTextFile(QDir(folder).filePath(QStringLiteral("会计科目.txt")),
                                 QStringLiteral("1001\t1\t现金\t资产\t借\t\t\n"
                                                "1002\t1\t材料\t资产\t借\t吨吨吨吨吨吨\t\n")));
    messages.Answer(platform::app::IDYES);
    EXPECT_FALSE(app.ImportStdInterface(folder));
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_TRUE(messages.Texts().back().startsWith(QStringLiteral("创建当前年度数据文件失败！")));
    EXPECT_EQ(TableText(Db(), "Select KNO,NA From Subt"), "9999|旧账户");
    EXPECT_FALSE(QDir(YearPath() + kImportBuildingSuffix).exists());
}

TEST_F(ApplicationImportTest, ARefusedImportLeavesTheYearFileByteForByte) {
    AddDamagedFilesBooks(Db());
    const struct {
        const char* file;
        int line;
        int field;
        QByteArray value;
        const char* message;
    } cases[] = {
        {"会计科目.txt", 2, kWholeLine, QByteArray("\x00\x01\x02\x03\xFE\xFF", 6),
         "标准接口文件“会计科目.txt”第2行的字段“科目代码”含有二进制数据"},
        {"凭证.txt", 3, 0, "13", "标准接口文件“凭证.txt”第3行的字段“期间”不是1至12的期间"},
        {"凭证.txt", 1, 9, "1,234.00", "标准接口文件“凭证.txt”第1行的字段“借方金额”"},
        {"余额.txt", 1, 17, "abc", "标准接口文件“余额.txt”第1行的字段“本位币期初借方余额”"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        app.ExportStdInterface(folder);
        DamageDataFile(folder, QString::fromUtf8(c.file), c.line, c.field, c.value);
        const QByteArray before = YearFileHash();
        messages.Clear();
        messages.Answer(platform::app::IDYES);
        EXPECT_FALSE(app.ImportStdInterface(folder));
        ASSERT_EQ(messages.Texts().size(), 2);
        EXPECT_TRUE(messages.Texts()[1].startsWith(QString::fromUtf8(c.message)))
            << messages.Texts()[1].toStdString();
        EXPECT_EQ(YearFileHash(), before);
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 2);
        EXPECT_FALSE(QDir(YearPath() + kImportBuildingSuffix).exists());
    }
}

// 系统 → 导入标准接口数据 with an index whose voucher section asks for 100,000,000 fields: the
// refusal names the index, its line and the count at once, and the year file stays as it was.
TEST_F(ApplicationImportTest, AnIndexAskingForMoreFieldsThanALineHoldsIsRefusedAtOnce) {
    AddDamagedFilesBooks(Db());
    ASSERT_EQ(app.ExportStdInterface(folder), QString());
    QString index;
    ASSERT_TRUE(ReadGbkTextFile(QDir(folder).filePath(QStringLiteral("Format.int")), index));
    const QString count = QStringLiteral("[凭证]\n文件名=凭证.txt\n字段数=18\n");
    ASSERT_TRUE(index.contains(count));
    const int line = int(index.left(index.indexOf(count)).count(u'\n')) + 3;
    index.replace(count, QStringLiteral("[凭证]\n文件名=凭证.txt\n字段数=100000000\n"));
    ASSERT_TRUE(WriteGbkTextFile(QDir(folder).filePath(QStringLiteral("Format.int")), index));
    const QByteArray before = YearFileHash();

    messages.Clear();
    messages.Answer(platform::app::IDYES);
    QElapsedTimer clock;
    clock.start();
    CQvMainFrm* main = ShowMainFrame(app);
    WithModalDialog(
        [&] {
            EXPECT_TRUE(ChooseMenuItem(
                main, {QStringLiteral("系统(&X)"), QStringLiteral("导入标准接口数据 ...")}));
        },
        [&](QWidget* browser) {
            Retype(browser, CFolderBrowseDlg::kPathEdit, folder);
            ClickButton(browser, platform::app::IDOK);
        });
    // Reading a hundred million field lines took minutes before it ran out of memory.
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts()[1],
              QStringLiteral("标准接口文件“Format.int”第%1行的字段“字段数”超过数据文件一行所能"
                             "容纳的字段数（至多16385个），不能导入！\n该字段为：100000000")
                  .arg(line));
    EXPECT_EQ(messages.Shown()[1].icon, platform::app::MB_ICONSTOP);
    EXPECT_EQ(YearFileHash(), before);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 2);
    EXPECT_FALSE(QDir(YearPath() + kImportBuildingSuffix).exists());
}

}  // namespace
