// Damaged files of the general ledger's standard interface without an application: a folder
// exported from a year file, one file then damaged in one place. The import refuses it with a
// message naming the file, the line and the field, and writes nothing. What the format allows (an
// entered voucher out of balance, an empty voucher file of a year without entries) still imports.

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <functional>

#include "core/data/SingleQueries.h"
#include "core/stdinterface/StdInterfaceFault.h"
#include "platform/io/Gbk.h"
#include "tests/ledger/model/stdinterface/LedgerStdInterfaceFixture.h"
#include "tests/ledger/support/TableText.h"

namespace {

class DamagedFilesTest : public LedgerStdInterfaceTest {
protected:
    void MakeBooks(bool withVouchers = true) { AddDamagedFilesBooks(Db(), withVouchers); }
    void Export() { ExportLedgerStdInterface(Db(), folder, 2007); }

    QByteArray ReadBytes(const QString& name) { return ReadDataFileBytes(folder, name); }
    void WriteBytes(const QString& name, const QByteArray& bytes) {
        WriteDataFileBytes(folder, name, bytes);
    }
    // Replaces one field of a line (from 1) of the exported file, or the whole line.
    void Damage(const QString& name, int line, int field, const QByteArray& value) {
        DamageDataFile(folder, name, line, field, value);
    }

    // A year file rebuilt anew for each import.
    platform::db::Database& FreshRebuilt() {
        rebuilt.reset();
        QDir(dir.path() + QStringLiteral("/rebuilt")).removeRecursively();
        return Rebuilt();
    }
    // The refusal's message; empty when the ledger took the folder.
    QString Import(const QString& index) {
        try {
            ImportLedgerStdInterface(index, folder, FreshRebuilt(), 2007);
        } catch (const StdInterfaceFault& fault) {
            return fault.Message();
        }
        return QString();
    }
};

struct FieldDamage {
    const char* file;
    int line;
    int field;
    QByteArray value;
    int namedLine;
    const char* namedField;
    const char* problem;  // a part of the message
};

TEST_F(DamagedFilesTest, ABadFieldIsRefusedNamingTheFileTheLineAndTheField) {
    MakeBooks();
    const QString index = GetLedgerStdInterfaceIndex(Db());
    const QByteArray longMemo(20 * 1024 * 1024, 'x');
    const FieldDamage cases[] = {
        {"凭证.txt", 1, 9, "1,234.00", 1, "借方金额", "13位整数"},
        {"凭证.txt", 1, 9, "1e308", 1, "借方金额", "2位小数"},
        {"凭证.txt", 2, 10, "nan", 2, "贷方金额", "数字"},
        {"凭证.txt", 1, 9, "12345678901234", 1, "借方金额", "13位整数"},
        {"凭证.txt", 1, 9, "30.001", 1, "借方金额", "2位小数"},
        {"凭证.txt", 4, 8, "1.1234567", 4, "原币金额", "6位小数"},
        {"凭证.txt", 2, 11, "inf", 2, "数量", "数字"},
        {"凭证.txt", 3, 0, "13", 3, "期间", "1至12"},
        {"凭证.txt", 3, 0, "0", 3, "期间", "1至12"},
        {"凭证.txt", 2, 1, "abcdefgh", 2, "凭证日期", "日期"},
        {"凭证.txt", 2, 1, "20070230", 2, "凭证日期", "日期"},
        {"凭证.txt", 2, 3, "", 2, "凭证号", "为空"},
        {"凭证.txt", 2, 3, "1.5", 2, "凭证号", "不是凭证号"},
        {"凭证.txt", 2, 3, "-3", 2, "凭证号", "不是凭证号"},
        {"凭证.txt", 1, 3, "1e2", 1, "凭证号", "不是凭证号"},
        {"凭证.txt", 2, 3, "00000000001", 2, "凭证号", "不是凭证号"},
        {"凭证.txt", 2, 3, "\xD2\xBB", 2, "凭证号", "不是凭证号"},  // 一
        {"凭证.txt", 2, 5, "9999", 2, "科目代码", "不在会计科目中"},
        {"凭证.txt", 2, 5, "12x1", 2, "科目代码", "科目结构"},
        {"凭证.txt", 3, 5, "100201", 3, "科目代码", "科目结构"},  // wider than the structure
        {"凭证.txt", 1, 16, "two", 1, "附单据数", "张数"},
        {"凭证.txt", 1, 17, "yes", 1, "是否已过账", "数字"},
        {"凭证.txt", 2, 10, "31.00", 1, "凭证号", "借贷不平衡"},  // named at the voucher
        // A voucher has one date and one state, those of its first line.
        {"凭证.txt", 2, 1, "20070311", 2, "凭证日期", "与同一凭证第1行的“20070310”不同"},
        {"凭证.txt", 4, 17, "1", 4, "是否已过账", "与同一凭证第3行的“0”不同"},
        // So are its attachments: a line with others is of a second voucher under its number.
        {"凭证.txt", 2, 16, "4", 2, "附单据数", "与同一凭证第1行的“1”不同"},
        {"凭证.txt", 2, kDropLastField, "", 2, "字段数", "为17，格式文件中为18"},
        {"凭证.txt", 3, 4, longMemo, 3, "摘要", "过长"},
        {"凭证.txt", 1, 4, "\x01\x02\x03", 1, "摘要", "二进制"},
        {"凭证.txt", 2, 4, "\xFF\xFF", 2, "摘要", "不是GBK编码"},
        {"会计科目.txt", 2, 0, "1001", 2, "科目代码", "与第1行的科目代码相同"},
        {"会计科目.txt", 3, 0, "10020", 3, "科目代码", "科目结构"},  // segment 0
        {"会计科目.txt", 3, 6, "US", 3, "币别", "货币代码"},
        {"会计科目.txt", 5, kWholeLine, "2001\t1\tloan", 5, "字段数", "为3"},
        {"余额.txt", 1, 1, "13", 1, "会计期间", "1至12"},
        {"余额.txt", 2, 0, "20x7", 2, "会计年度", "会计年度"},
        {"余额.txt", 5, 2, "9999", 5, "科目代码", "不在会计科目中"},
        {"余额.txt", 14, 17, "1e308", 14, "本位币期初借方余额", "13位整数"},
        {"余额.txt", 30, 12, "nan", 30, "期末借方数量", "数字"},  // a field not imported
        {"货币.txt", 1, 0, "US", 1, "货币代码", "1至9999"},
        {"货币.txt", 1, 2, "x", 1, "是否本位币", "0或1"},
    };
    for (const FieldDamage& c : cases) {
        const QString file = QString::fromUtf8(c.file);
        SCOPED_TRACE(
            QStringLiteral("%1 line %2 field %3").arg(file).arg(c.line).arg(c.field).toStdString());
        Export();
        Damage(file, c.line, c.field, c.value);
        const QString message = Import(index);
        EXPECT_TRUE(message.startsWith(QStringLiteral("标准接口文件“%1”第%2行的字段“%3”")
                                           .arg(file)
                                           .arg(c.namedLine)
                                           .arg(QString::fromUtf8(c.namedField))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.problem))) << message.toStdString();
        EXPECT_LT(message.size(), 400);  // the 20 MB memo is not shown whole
        EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From CerDir")), 0);
        EXPECT_EQ(
            QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From P0 Where CER<>''")), 0);
    }
}

// Voucher words are kept to their first ten bytes: two words alike in those would make two
// vouchers of one number one. The same long word on every line is one voucher.
TEST_F(DamagedFilesTest, WordsAlikeInTheirFirstTenBytesAreTwoVouchers) {
    MakeBooks();
    const QString index = GetLedgerStdInterfaceIndex(Db());
    const struct {
        const char* first;
        const char* second;
        const char* refusal;
    } cases[] = {
        {"记账凭证字甲", "记账凭证字乙",
         "标准接口文件“凭证.txt”第2行的字段“凭证字”与同一凭证第1行的“记账凭证字甲”不同，不能导"
         "入！\n该字段为：记账凭证字乙"},
        {"记账凭证字", "记账凭证字乙",
         "标准接口文件“凭证.txt”第2行的字段“凭证字”与同一凭证第1行的“记账凭证字”不同，不能导入"
         "！\n该字段为：记账凭证字乙"},
        {"long words1", "LONG WORDS1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        Export();
        Damage(QStringLiteral("凭证.txt"), 1, 2, platform::io::ToGbk(QString::fromUtf8(c.first)));
        Damage(QStringLiteral("凭证.txt"), 2, 2, platform::io::ToGbk(QString::fromUtf8(c.second)));
        EXPECT_EQ(Import(index), QString::fromUtf8(c.refusal));
    }
}

TEST_F(DamagedFilesTest, AFileInAnotherEncodingOrWithoutItsVouchersIsRefusedWhole) {
    MakeBooks();
    const QString index = GetLedgerStdInterfaceIndex(Db());
    auto utf16 = [](const QByteArray& gbk, bool byteOrderMark) {
        QStringEncoder encoder(QStringEncoder::Utf16LE);
        return (byteOrderMark ? QByteArray("\xFF\xFE") : QByteArray()) +
               QByteArray(encoder.encode(platform::io::FromGbk(gbk)));
    };
    auto utf8 = [](const QByteArray& gbk) { return platform::io::FromGbk(gbk).toUtf8(); };
    const struct {
        const char* file;
        std::function<QByteArray(const QByteArray&)> damage;
        const char* message;  // the start of the message
    } cases[] = {
        {"会计科目.txt", [&](const QByteArray& bytes) { return utf16(bytes, true); },
         "标准接口文件“会计科目.txt”第1行的字段“科目代码”是UTF-16编码的文本"},
        {"会计科目.txt", [&](const QByteArray& bytes) { return utf16(bytes, false); },
         "标准接口文件“会计科目.txt”第1行的字段“科目代码”是UTF-16编码的文本"},
        {"凭证.txt", utf8, "标准接口文件“凭证.txt”第2行的字段“摘要”是UTF-8编码的文本"},
        {"凭证.txt",
         [](const QByteArray& bytes) { return bytes.left(20) + QByteArray(4000, '\0'); },
         "标准接口文件“凭证.txt”第1行的字段“摘要”含有二进制数据"},
        {"余额.txt",
         [](const QByteArray&) {
             QByteArray noise;
             for (int i = 0; i < 5000; ++i) noise += char((i * 7919) % 251);
             return noise;
         },
         "标准接口文件“余额.txt”第1行的字段“会计年度”含有二进制数据"},
        {"凭证.txt", [](const QByteArray&) { return QByteArray(); },
         "标准接口文件“凭证.txt”中没有凭证，而“余额.txt”第3行的字段“本位币本期借方发生额”有发生额"},
        {"凭证.txt", [](const QByteArray&) { return QByteArray("\r\n  \r\n"); },
         "标准接口文件“凭证.txt”中没有凭证，而“余额.txt”第3行"},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromUtf8(c.file);
        SCOPED_TRACE(c.message);
        Export();
        WriteBytes(file, c.damage(ReadBytes(file)));
        const QString message = Import(index);
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
        EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From CerDir")), 0);
    }
    // A voucher file that is missing is refused, named, before any file is read.
    Export();
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("凭证.txt"))));
    EXPECT_EQ(Import(index),
              QStringLiteral("格式文件“%1”中[凭证]部分所指的数据文件“凭证.txt”不存在，不能导入！")
                  .arg(QDir(folder).filePath(QStringLiteral("Format.int"))));
}

TEST_F(DamagedFilesTest, WhatTheFormatAllowsStillImports) {
    MakeBooks();
    const QString index = GetLedgerStdInterfaceIndex(Db());
    // An entered voucher may be out of balance; blank lines, lone CR line ends, empty amounts
    // and amounts of 13 integer digits are sound.
    Export();
    Damage(QStringLiteral("凭证.txt"), 3, 9, "81.00");
    Damage(QStringLiteral("凭证.txt"), 2, 9, "");
    Damage(QStringLiteral("余额.txt"), 60, 5, "9999999999999.99");
    WriteBytes(QStringLiteral("会计科目.txt"),
               "\r\n" + ReadBytes(QStringLiteral("会计科目.txt")).replace("\r\n", "\r") + "  \r\n");
    EXPECT_EQ(Import(index), QString());
    EXPECT_EQ(
        TableText(Rebuilt(), "Select CER,RN,KNO,F,MY,MK From P0 Where CER<>'' Order By CER,RN"),
        "0001|1|1001|1|30|4;0001|2|1201|-1|30|4;0002|1|1002-1|1|81|0;0002|2|1001|-1|80|0");
    EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From Subt")), 5);

    // A year without entries exports an empty voucher file, and imports it.
    Run(Db(),
        {QStringLiteral("Delete From P0 Where CER<>''"), QStringLiteral("Delete From CerDir")});
    Export();
    ASSERT_TRUE(ReadBytes(QStringLiteral("凭证.txt")).isEmpty());
    EXPECT_EQ(Import(index), QString());
    EXPECT_EQ(TableText(Rebuilt(), "Select KNO,F,MY From P0 Order By KNO"),
              "1001|1|100;1201|1|50;2001|-1|150");
}

}  // namespace
