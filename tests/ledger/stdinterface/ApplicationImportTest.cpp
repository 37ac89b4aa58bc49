// The application's import of the standard interface over the real ledger: a folder the ledger
// refuses, for a damaged file or a row the engine refuses, ends the import with the rebuilt file
// discarded and the open year file byte for byte as it was; an index a module could not follow is
// refused before the user is asked to give the year's data up.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "core/files/GbkTextFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/app/MessageCodes.h"
#include "shell/login/AccountSetSearch.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"
#include "tests/ledger/stdinterface/StdInterfaceCommands.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/ledger/support/TableText.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ResidentMemory.h"

namespace {

class ApplicationImportTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        folder = app.Folder() + QStringLiteral("/exchange");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QString ReadIndex() {
        QString index;
        EXPECT_TRUE(ReadGbkTextFile(QDir(folder).filePath(QStringLiteral("Format.int")), index));
        return index;
    }
    void WriteIndex(const QString& index) {
        ASSERT_TRUE(WriteGbkTextFile(QDir(folder).filePath(QStringLiteral("Format.int")), index));
    }
    // 系统 → 导入标准接口数据 ..., the folder typed into the browser; `after` drives the dialogs
    // that follow it, in order, and a dialog beyond them (the re-login after an import) fails the
    // test and is cancelled.
    void ChooseImport(const std::vector<std::function<void(QWidget*)>>& after = {}) {
        ChooseStdInterfaceCommand(ShowMainFrame(app), QStringLiteral("导入标准接口数据 ..."),
                                  folder, after);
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
    // The index's other files, empty: the folder is whole.
    for (const char* name : {"货币.txt", "凭证.txt", "余额.txt"})
        ASSERT_TRUE(WriteGbkTextFile(QDir(folder).filePath(QString::fromUtf8(name)), QString()));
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
// refusal names the index, its line and the count before the question, and the year file stays as
// it was. Nothing is built for the count: reading a hundred million field lines took minutes and
// gigabytes before it ran out of memory.
TEST_F(ApplicationImportTest, AnIndexAskingForMoreFieldsThanALineHoldsIsRefusedAtOnce) {
    AddDamagedFilesBooks(Db());
    ASSERT_EQ(app.ExportStdInterface(folder), QString());
    QString index = ReadIndex();
    const QString count = QStringLiteral("[凭证]\n文件名=凭证.txt\n字段数=18\n");
    ASSERT_TRUE(index.contains(count));
    const int line = int(index.left(index.indexOf(count)).count(u'\n')) + 3;
    index.replace(count, QStringLiteral("[凭证]\n文件名=凭证.txt\n字段数=100000000\n"));
    WriteIndex(index);
    const QByteArray before = YearFileHash();

    messages.Clear();
    ASSERT_TRUE(ResetPeakResident());
    const double resident = ResidentMb();
    ChooseImport();
    EXPECT_LT(PeakResidentMb(), resident + 64);
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts()[0],
              QStringLiteral("标准接口文件“Format.int”第%1行的字段“字段数”超过数据文件一行所能"
                             "容纳的字段数（至多16385个），不能导入！\n该字段为：100000000")
                  .arg(line));
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    EXPECT_EQ(YearFileHash(), before);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 2);
    EXPECT_FALSE(QDir(YearPath() + kImportBuildingSuffix).exists());
}

// 系统 → 导入标准接口数据 from a folder whose index a module could not follow, a section at a
// time: the refusal names the index by its path, the section and what it lacks, before the
// question that would give the year's data up is asked; the year file stays byte for byte.
TEST_F(ApplicationImportTest, AFolderWhoseIndexAModuleCannotFollowIsRefusedBeforeTheQuestion) {
    AddDamagedFilesBooks(Db());
    ASSERT_EQ(app.ExportStdInterface(folder), QString());
    const QString exported = ReadIndex();
    const QString vouchers = QDir(folder).filePath(QStringLiteral("凭证.txt"));
    const QString balances = QDir(folder).filePath(QStringLiteral("余额.txt"));
    const QByteArray voucherBytes = ReadDataFileBytes(folder, QStringLiteral("凭证.txt"));
    const QByteArray balanceBytes = ReadDataFileBytes(folder, QStringLiteral("余额.txt"));
    const QByteArray accountBytes = ReadDataFileBytes(folder, QStringLiteral("会计科目.txt"));
    const QString fieldLine = QStringLiteral("（每个字段须有一行“字段=名称,位置”，位置为0至%1）");
    const struct {
        const char* what;
        std::function<void(QString& index)> damage;
        const char* section;
        QString lack;
    } cases[] = {
        {"a field count in words",
         [](QString& index) {
             index.replace(QStringLiteral("文件名=凭证.txt\n字段数=18\n"),
                           QStringLiteral("文件名=凭证.txt\n字段数=十八\n"));
         },
         "凭证", QStringLiteral("的字段数“十八”不是数字")},
        {"the period field named as another program names it",
         [](QString& index) {
             index.replace(QStringLiteral("\n字段=期间,0,2\n"),
                           QStringLiteral("\n字段=会计期间,0,2\n"));
         },
         "凭证", QStringLiteral("缺少字段“期间”") + fieldLine.arg(17)},
        {"the voucher section cut short after its field count",
         [](QString& index) {
             const qsizetype from = index.indexOf(QStringLiteral("[凭证]"));
             const qsizetype first = index.indexOf(QStringLiteral("字段="), from);
             index.remove(first, index.indexOf(QStringLiteral("[余额]")) - first);
         },
         "凭证",
         QStringLiteral("缺少字段“期间”、“凭证号”、“科目代码”、“原币金额”、“借方金额”、“贷方金额”、"
                        "“数量”") +
             fieldLine.arg(17)},
        {"the balances without their code field",
         [](QString& index) { index.remove(QStringLiteral("字段=科目代码,2,2\n")); }, "余额",
         QStringLiteral("缺少字段“科目代码”") + fieldLine.arg(21)},
        {"the accounts' field count no number",
         [](QString& index) {
             index.replace(QStringLiteral("字段数=7\n"), QStringLiteral("字段数=七\n"));
         },
         "科目", QStringLiteral("的字段数“七”不是数字")},
        {"the accounts' code structure out of range",
         [](QString& index) {
             index.replace(QStringLiteral("科目结构=4,1\n"), QStringLiteral("科目结构=11\n"));
         },
         "科目", QStringLiteral("的科目结构“11”有误（各级代码长度为1至10，以“,”分隔）")},
        {"no account section, nor account file, to read the codes by",
         [&](QString& index) {
             const qsizetype from = index.indexOf(QStringLiteral("[科目]"));
             index.remove(from, index.indexOf(QStringLiteral("[货币]")) - from);
             ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("会计科目.txt"))));
         },
         "凭证",
         QStringLiteral("的科目代码须按[科目]部分的科目结构读取，而格式文件中没有[科目]部分或其中"
                        "没有有效的科目结构")},
        {"the currencies without their code field",
         [](QString& index) { index.remove(QStringLiteral("字段=货币代码,0,2\n")); }, "货币",
         QStringLiteral("缺少字段“货币代码”") + fieldLine.arg(2)},
        {"the balance file missing", [&](QString&) { ASSERT_TRUE(QFile::remove(balances)); },
         "余额", QStringLiteral("所指的数据文件“余额.txt”不存在")},
        {"the voucher file a folder",
         [&](QString&) {
             ASSERT_TRUE(QFile::remove(vouchers));
             ASSERT_TRUE(QDir().mkdir(vouchers));
         },
         "凭证", QStringLiteral("所指的数据文件“凭证.txt”是文件夹，不是文件")},
        {"a report file missing",
         [](QString& index) {
             index.replace(QStringLiteral("[报表]\n报表数=0\n"),
                           QStringLiteral("[报表]\n报表数=1\n报表名=月报,报表1.txt\n"));
         },
         "报表", QStringLiteral("所指的数据文件“报表1.txt”不存在")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString index = exported;
        c.damage(index);
        WriteIndex(index);
        const QByteArray before = YearFileHash();
        messages.Clear();
        ChooseImport();
        ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'|').toStdString();
        EXPECT_EQ(messages.Texts()[0], QStringLiteral("格式文件“%1”中[%2]部分%3，不能导入！")
                                           .arg(QDir(folder).filePath(QStringLiteral("Format.int")),
                                                QString::fromUtf8(c.section), c.lack));
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
        EXPECT_EQ(YearFileHash(), before);
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 2);
        // The folder as the export left it for the next case.
        QDir(vouchers).removeRecursively();
        WriteDataFileBytes(folder, QStringLiteral("凭证.txt"), voucherBytes);
        WriteDataFileBytes(folder, QStringLiteral("余额.txt"), balanceBytes);
        WriteDataFileBytes(folder, QStringLiteral("会计科目.txt"), accountBytes);
    }
}

// A year without vouchers exports an empty voucher file, which imports as no voucher; a section
// the index does not have (here the currencies), nor the folder its file, is passed over.
TEST_F(ApplicationImportTest, AYearWithoutVouchersImportsFromItsEmptyVoucherFile) {
    AddDamagedFilesBooks(Db(), false);
    ASSERT_EQ(app.ExportStdInterface(folder), QString());
    ASSERT_EQ(ReadDataFileBytes(folder, QStringLiteral("凭证.txt")), QByteArray());
    QString index = ReadIndex();
    const qsizetype from = index.indexOf(QStringLiteral("[货币]"));
    ASSERT_GE(from, 0);
    index.remove(from, index.indexOf(QStringLiteral("[凭证]")) - from);
    WriteIndex(index);
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("货币.txt"))));

    messages.Clear();
    messages.Answer(platform::app::IDYES);
    // The re-login to the rebuilt file, cancelled: the operator stays logged in.
    ChooseImport({[](QWidget* login) { ClickButton(login, platform::app::IDCANCEL); }});
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts()[0].endsWith(
        QStringLiteral("导入此数据时,将先删除当前年度数据文件中的数据,继续吗?")));
    ASSERT_NE(app.GetDataFileDatabase(), nullptr);
    EXPECT_EQ(TableText(Db(), "Select KNO,FZ From Subt Order By KNO"),
              "1001|0;1002|0;1002-1|0;1201|1;2001|0");
    EXPECT_EQ(TableText(Db(), "Select KNO,F,MY From P0 Order By KNO"),
              "1001|1|100;1201|1|50;2001|-1|150");
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Wbt")), 0);
}

}  // namespace
