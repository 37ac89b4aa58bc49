// The import of the standard interface, taken through 系统 → 导入标准接口数据 over the real ledger
// and reports, from a folder an export wrote and then damaged as another program or a person
// damages one: an index that would have a field read from another column or not at all, a section
// lost while its data file is there, a file that is no regular file of the folder itself, or a
// file taken away while the user is asked. Each is refused on the screen naming the file, with the
// stop icon, and the year file stays byte for byte.

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "core/files/GbkTextFile.h"
#include "platform/app/MessageCodes.h"
#include "platform/io/Gbk.h"
#include "shell/login/AccountSetSearch.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"
#include "tests/ledger/stdinterface/StdInterfaceCommands.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/PlantedLinks.h"

namespace {

class StdInterfaceIndexTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        folder = app.Folder() + QStringLiteral("/exchange");
        ASSERT_TRUE(QDir().mkpath(folder));
        AddDamagedFilesBooks(Db());
        ASSERT_EQ(app.ExportStdInterface(folder), QString());
        ASSERT_TRUE(ReadGbkTextFile(FolderFile("Format.int"), exported));
        before = YearHash();
    }

    QString FolderFile(const char* name) const {
        return QDir(folder).filePath(QString::fromUtf8(name));
    }
    void WriteIndex(const QString& index) {
        ASSERT_TRUE(WriteGbkTextFile(FolderFile("Format.int"), index));
    }
    QByteArray YearHash() {
        QFile file(YearPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    // 系统 → 导入标准接口数据 ..., the folder typed into the browser; no login may follow.
    void ChooseImport() {
        messages.Clear();
        ChooseStdInterfaceCommand(ShowMainFrame(app), QStringLiteral("导入标准接口数据 ..."),
                                  folder);
    }
    // The import ended in one refusal after `shownBefore` messages (the question, when asked),
    // with the stop icon, the year file as it was.
    void ExpectRefused(const QString& refusal, int shownBefore = 0) {
        ASSERT_EQ(messages.Texts().size(), shownBefore + 1)
            << messages.Texts().join(u'|').toStdString();
        EXPECT_EQ(messages.Texts().back(), refusal);
        EXPECT_EQ(messages.Shown().back().icon, platform::app::MB_ICONSTOP);
        EXPECT_EQ(YearHash(), before);
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From CerDir")), 2);
        EXPECT_FALSE(QDir(YearPath() + kImportBuildingSuffix).exists());
    }
    QString SectionRefusal(const char* section, const QString& lack) const {
        return QStringLiteral("格式文件“%1”中[%2]部分%3，不能导入！")
            .arg(FolderFile("Format.int"), QString::fromUtf8(section), lack);
    }
    // The folder as the export left it, for the next case.
    void PutFolderBack() {
        for (const char* name : {"凭证.txt", "凭证.txt.new", "余额.txt", "会计科目.txt", "货币.txt",
                                 "Format.int", "报表1.txt"})
            QFile::remove(FolderFile(name));
        ASSERT_EQ(app.ExportStdInterface(folder), QString());
    }

    QString folder;
    QString exported;
    QByteArray before;
};

// Replaces `from` by `to` inside the section alone: the balances and the reports both have a
// "字段=会计期间" line.
void ReplaceInSection(QString& index, const QString& section, const QString& from,
                      const QString& to) {
    const qsizetype start = index.indexOf(QStringLiteral("[%1]\n").arg(section));
    ASSERT_GE(start, 0) << section.toStdString();
    const qsizetype at = index.indexOf(from, start);
    const qsizetype next = index.indexOf(u'[', start + 1);
    ASSERT_TRUE(at >= 0 && (next < 0 || at < next)) << from.toStdString();
    index.replace(at, from.size(), to);
}

// Each field a module reads must be named with a whole-number position inside the field count,
// and a section must be there while its data file is: else the import read a credit amount from
// nowhere, a balance from the year's column, or passed a voucher file of thousands of lines over.
TEST_F(StdInterfaceIndexTest, AnIndexThatWouldReadAFieldAmissIsRefusedBeforeTheQuestion) {
    const QString fieldLine = QStringLiteral("（每个字段须有一行“字段=名称,位置”，位置为0至%1）");
    const struct {
        const char* what;
        std::function<void(QString& index)> damage;
        QString refusal;
    } cases[] = {
        {"the credit amount renamed",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("字段=贷方金额,"),
                              QStringLiteral("字段=贷方,"));
         },
         SectionRefusal("凭证", QStringLiteral("缺少字段“贷方金额”") + fieldLine.arg(17))},
        {"a debit position that is a letter",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("字段=借方金额,9,"),
                              QStringLiteral("字段=借方金额,a,"));
         },
         SectionRefusal("凭证", QStringLiteral("的字段“借方金额”的位置“a”不是0至17的整数"))},
        {"an opening balance position with decimals",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("余额"),
                              QStringLiteral("字段=本位币期初借方余额,17,"),
                              QStringLiteral("字段=本位币期初借方余额,1.5,"));
         },
         SectionRefusal("余额",
                        QStringLiteral("的字段“本位币期初借方余额”的位置“1.5”不是0至21的整数"))},
        {"a quantity position beyond the field count",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("字段=数量,11,"),
                              QStringLiteral("字段=数量,18,"));
         },
         SectionRefusal("凭证", QStringLiteral("的字段“数量”的位置“18”不是0至17的整数"))},
        {"the balances without their period",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("余额"), QStringLiteral("字段=会计期间,1,2\n"),
                              QString());
         },
         SectionRefusal("余额", QStringLiteral("缺少字段“会计期间”") + fieldLine.arg(21))},
        {"the reports without their period",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("报表"), QStringLiteral("字段=会计期间,1,2\n"),
                              QString());
         },
         SectionRefusal("报表", QStringLiteral("缺少字段“会计期间”") + fieldLine.arg(5))},
        {"the index cut short before the vouchers",
         [](QString& index) { index.truncate(index.indexOf(QStringLiteral("[凭证]"))); },
         QStringLiteral("格式文件“%1”中没有[凭证]部分，而文件夹中有它的数据文件“凭证.txt”，"
                        "不能导入！")
             .arg(FolderFile("Format.int"))},
        {"the balances' name line lost",
         [](QString& index) { index.remove(QStringLiteral("[余额]\n")); },
         QStringLiteral("格式文件“%1”中没有[余额]部分，而文件夹中有它的数据文件“余额.txt”，"
                        "不能导入！")
             .arg(FolderFile("Format.int"))},
        // One field a column: another program's writer changed a digit.
        {"the opening credit in the opening debit's column",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("余额"),
                              QStringLiteral("字段=本位币期初贷方余额,20,"),
                              QStringLiteral("字段=本位币期初贷方余额,17,"));
         },
         SectionRefusal("余额", QStringLiteral("的字段“本位币期初借方余额”和“本位币期初贷方余额”"
                                               "的位置都是17（一列只能是一个字段）"))},
        {"the credit amount in the debit amount's column",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("字段=贷方金额,10,"),
                              QStringLiteral("字段=贷方金额,9,"));
         },
         SectionRefusal("凭证", QStringLiteral("的字段“借方金额”和“贷方金额”的位置都是9（一列只能"
                                               "是一个字段）"))},
        {"the debit amount in the rate's column, which is not read",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("字段=借方金额,9,"),
                              QStringLiteral("字段=借方金额,7,"));
         },
         SectionRefusal("凭证", QStringLiteral("的字段“汇率”和“借方金额”的位置都是7（一列只能是"
                                               "一个字段）"))},
        {"the reports' row in the column's column",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("报表"), QStringLiteral("字段=行号,2,"),
                              QStringLiteral("字段=行号,3,"));
         },
         SectionRefusal("报表", QStringLiteral("的字段“行号”和“列号”的位置都是3（一列只能是一个"
                                               "字段）"))},
        // Fields read where they are given: a bad position is no absent field.
        {"the memo at a letter",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("字段=摘要,4,"),
                              QStringLiteral("字段=摘要,a,"));
         },
         SectionRefusal("凭证", QStringLiteral("的字段“摘要”的位置“a”不是0至17的整数"))},
        {"the voucher date at a letter",
         [](QString& index) {
             ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("字段=凭证日期,1,"),
                              QStringLiteral("字段=凭证日期,a,"));
         },
         SectionRefusal("凭证", QStringLiteral("的字段“凭证日期”的位置“a”不是0至17的整数"))},
        {"the accounts' name line lost",
         [](QString& index) { index.remove(QStringLiteral("[科目]\n")); },
         QStringLiteral("格式文件“%1”中没有[科目]部分，而文件夹中有它的数据文件“会计科目.txt”，"
                        "不能导入！")
             .arg(FolderFile("Format.int"))},
        {"the currencies' name line lost",
         [](QString& index) { index.remove(QStringLiteral("[货币]\n")); },
         QStringLiteral("格式文件“%1”中没有[货币]部分，而文件夹中有它的数据文件“货币.txt”，"
                        "不能导入！")
             .arg(FolderFile("Format.int"))},
        {"the reports' name line lost beside a report file",
         [&](QString& index) {
             index.remove(QStringLiteral("[报表]\n"));
             WriteDataFileBytes(folder, QStringLiteral("报表1.txt"), "2007\t1\t1\t1\t2\tx\r\n");
         },
         QStringLiteral("格式文件“%1”中没有[报表]部分，而文件夹中有它的数据文件“报表1.txt”，"
                        "不能导入！")
             .arg(FolderFile("Format.int"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString index = exported;
        c.damage(index);
        WriteIndex(index);
        ChooseImport();
        ExpectRefused(c.refusal);
        PutFolderBack();
    }
}

// Files taken away or put in another's place while the question is up: the answer Yes rebuilds
// nothing from them; the refusal names the file and the year stays as it was.
TEST_F(StdInterfaceIndexTest, AFileTakenAwayWhileTheQuestionIsShownIsNamedAndTheYearKept) {
    const QString checked =
        QStringLiteral("格式文件“%1”中[%2]部分所指的数据文件“%3”%4，不能导入！");
    const struct {
        const char* what;
        std::function<void()> whileAsked;
        QString refusal;
    } cases[] = {
        {"the voucher file removed", [&] { ASSERT_TRUE(QFile::remove(FolderFile("凭证.txt"))); },
         checked.arg(FolderFile("Format.int"), QStringLiteral("凭证"), QStringLiteral("凭证.txt"),
                     QStringLiteral("不存在"))},
        {"the balance and account files removed",
         [&] {
             ASSERT_TRUE(QFile::remove(FolderFile("余额.txt")));
             ASSERT_TRUE(QFile::remove(FolderFile("会计科目.txt")));
         },
         checked.arg(FolderFile("Format.int"), QStringLiteral("科目"),
                     QStringLiteral("会计科目.txt"), QStringLiteral("不存在"))},
        {"the voucher file replaced by another's",
         [&] {
             const QString other = FolderFile("凭证.txt.new");
             QFile::copy(FolderFile("凭证.txt"), other);
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                                QFile::encodeName(FolderFile("凭证.txt")).constData()),
                       0);
         },
         checked.arg(FolderFile("Format.int"), QStringLiteral("凭证"), QStringLiteral("凭证.txt"),
                     QStringLiteral("在导入过程中被其他程序改动或替换"))},
        // Same name, same inode, same size: what tells it is the bytes, whatever the clock
        // gave its time of change.
        {"the voucher file rewritten in place",
         [&] {
             QFile file(FolderFile("凭证.txt"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray bytes = file.readAll();
             ASSERT_TRUE(bytes.contains("\tO'Neil\t"));
             bytes.replace("\tO'Neil\t", "\tO'Nell\t");
             ASSERT_TRUE(file.seek(0));
             ASSERT_EQ(file.write(bytes), bytes.size());
         },
         QStringLiteral("标准接口文件“凭证.txt”在导入过程中被其他程序改动，不能导入！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.Answer(platform::app::IDYES, c.whileAsked);
        ChooseImport();
        ExpectRefused(c.refusal, 1);
        EXPECT_TRUE(messages.Texts()[0].endsWith(
            QStringLiteral("导入此数据时,将先删除当前年度数据文件中的数据,继续吗?")));
        PutFolderBack();
    }
}

// Two lines of one key in a data file of another program: the import kept one of them, the last
// opening of an account, the first name of a currency, or one voucher of two, and called it done.
// Each is refused after the question, naming both lines, and the year stays as it was.
TEST_F(StdInterfaceIndexTest, TwoLinesOfOneKeyAreRefusedNamingBoth) {
    const QString refusal =
        QStringLiteral("标准接口文件“%1”第%2行的字段“%3”%4，不能导入！\n该字段为：%5");
    const struct {
        const char* what;
        std::function<void()> damage;
        QString refusal;
    } cases[] = {
        // One per currency, say: amounts of two currencies add up to nothing an account holds.
        {"two openings of one account",
         [&] { DamageDataFile(folder, QStringLiteral("余额.txt"), 2, 1, "1"); },
         refusal.arg(QStringLiteral("余额.txt"), QStringLiteral("2"), QStringLiteral("科目代码"),
                     QStringLiteral("与第1行是同一科目的期初余额（一个科目只能有一行）"),
                     QStringLiteral("1001"))},
        {"two accounts of one code",
         [&] { DamageDataFile(folder, QStringLiteral("会计科目.txt"), 2, 0, "1001"); },
         refusal.arg(QStringLiteral("会计科目.txt"), QStringLiteral("2"),
                     QStringLiteral("科目代码"), QStringLiteral("与第1行的科目代码相同"),
                     QStringLiteral("1001"))},
        {"two currencies of one code",
         [&] {
             WriteDataFileBytes(
                 folder, QStringLiteral("货币.txt"),
                 platform::io::ToGbk(QStringLiteral("0001\t美元\t0\r\n1\t美金\t0\r\n")));
         },
         refusal.arg(QStringLiteral("货币.txt"), QStringLiteral("2"), QStringLiteral("货币代码"),
                     QStringLiteral("与第1行的货币代码相同"), QStringLiteral("1"))},
        // A voucher is the lines of one month, word and number; one of them that differs from
        // the first in what a voucher has once is of a second voucher under the same number.
        {"a second voucher of one number with other attachments",
         [&] {
             const QByteArray bytes = ReadDataFileBytes(folder, QStringLiteral("凭证.txt"));
             QList<QByteArray> lines = bytes.split('\n');
             ASSERT_TRUE(lines[0].endsWith("\t1\t1\r"));
             lines[0].replace(lines[0].size() - 5, 5, "\t3\t1\r");
             WriteDataFileBytes(folder, QStringLiteral("凭证.txt"),
                                bytes + lines[0] + '\n' + lines[1] + '\n');
         },
         refusal.arg(QStringLiteral("凭证.txt"), QStringLiteral("5"), QStringLiteral("附单据数"),
                     QStringLiteral("与同一凭证第1行的“1”不同"), QStringLiteral("3"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        messages.Answer(platform::app::IDYES);
        ChooseImport();
        ExpectRefused(c.refusal, 1);
        PutFolderBack();
    }
}

// Only regular files of the folder itself are read: a pipe or a link to a device held the import
// for ever before any question, a name with a path or a link read another folder's vouchers. Each
// is refused, named, before the question.
TEST_F(StdInterfaceIndexTest, OnlyRegularFilesOfTheFolderItselfAreRead) {
    const QString elsewhere = app.Folder() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::copy(FolderFile("凭证.txt"), elsewhere + QStringLiteral("/凭证.txt")));
    const auto fifo = [](const QString& path) {
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const auto link = [](const QString& path, const QString& to) {
        QFile::remove(path);
        PlantedLinks::Link(to, path);
    };
    const auto voucherFileName = [&](const QString& name) {
        QString index = exported;
        ReplaceInSection(index, QStringLiteral("凭证"), QStringLiteral("文件名=凭证.txt"),
                         QStringLiteral("文件名=") + name);
        WriteIndex(index);
    };
    const auto dataFile = [&](const char* section, const QString& name, const char* problem) {
        return SectionRefusal(
            section, QStringLiteral("所指的数据文件“%1”%2").arg(name, QString::fromUtf8(problem)));
    };
    // The index without the section's name line: its data file, of whatever kind, is data the
    // import would pass over.
    const auto lost = [&](const char* section) {
        WriteIndex(
            QString(exported).remove(QStringLiteral("[%1]\n").arg(QString::fromUtf8(section))));
    };
    const auto lostBeside = [&](const char* section, const char* file) {
        return QStringLiteral(
                   "格式文件“%1”中没有[%2]部分，而文件夹中有它的数据文件“%3”，不能导入！")
            .arg(FolderFile("Format.int"), QString::fromUtf8(section), QString::fromUtf8(file));
    };
    const char* const pipe = "不是普通文件（是管道、设备或套接字）";
    const char* const linked = "是链接，只能导入文件夹中的文件本身";
    const char* const path = "不是该文件夹中的文件名（不能含有“/”）";
    const struct {
        const char* what;
        std::function<void()> damage;
        QString refusal;
    } cases[] = {
        {"the voucher file a pipe", [&] { fifo(FolderFile("凭证.txt")); },
         dataFile("凭证", QStringLiteral("凭证.txt"), pipe)},
        {"the index a pipe", [&] { fifo(FolderFile("Format.int")); },
         QStringLiteral("格式文件“%1”%2，不能导入！")
             .arg(FolderFile("Format.int"), QString::fromUtf8(pipe))},
        {"a voucher file name up and out of the folder",
         [&] { voucherFileName(QStringLiteral("../elsewhere/凭证.txt")); },
         dataFile("凭证", QStringLiteral("../elsewhere/凭证.txt"), path)},
        {"an absolute voucher file name",
         [&] { voucherFileName(elsewhere + QStringLiteral("/凭证.txt")); },
         dataFile("凭证", elsewhere + QStringLiteral("/凭证.txt"), path)},
        {"the voucher file a link out of the folder",
         [&] { link(FolderFile("凭证.txt"), elsewhere + QStringLiteral("/凭证.txt")); },
         dataFile("凭证", QStringLiteral("凭证.txt"), linked)},
        {"the balance file a link to a device",
         [&] { link(FolderFile("余额.txt"), QStringLiteral("/dev/zero")); },
         dataFile("余额", QStringLiteral("余额.txt"), linked)},
        {"the currencies' section lost, a link under its file's name",
         [&] {
             lost("货币");
             link(FolderFile("货币.txt"), elsewhere + QStringLiteral("/凭证.txt"));
         },
         lostBeside("货币", "货币.txt")},
        {"the accounts' section lost, a pipe under its file's name",
         [&] {
             lost("科目");
             fifo(FolderFile("会计科目.txt"));
         },
         lostBeside("科目", "会计科目.txt")},
        {"the balances' section lost, a link to nowhere under its file's name",
         [&] {
             lost("余额");
             link(FolderFile("余额.txt"), elsewhere + QStringLiteral("/none.txt"));
         },
         lostBeside("余额", "余额.txt")},
        {"the index a link to a device",
         [&] { link(FolderFile("Format.int"), QStringLiteral("/dev/zero")); },
         QStringLiteral("格式文件“%1”%2，不能导入！")
             .arg(FolderFile("Format.int"), QString::fromUtf8(linked))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        ChooseImport();
        ExpectRefused(c.refusal);
        PutFolderBack();
    }
}

}  // namespace
