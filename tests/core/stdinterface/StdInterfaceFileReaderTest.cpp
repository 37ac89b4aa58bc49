// The checked reading of a standard-interface data file: line numbers as an editor shows them
// whatever the line ends, the fields' names from the index, and the field readers that refuse
// what their column cannot hold, each refusal naming the file, the line and the field.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "platform/io/Gbk.h"

namespace {

class StdInterfaceFileReaderTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes) {
        const QString path = folder.filePath(QStringLiteral("数据.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The refusal of reading the bytes, or of the check run on its only line; empty when none.
    QString Refusal(
        const QByteArray& bytes,
        const std::function<void(StdInterfaceFileReader&, const StdInterfaceLine&)>& check = {}) {
        StdInterfaceFileReader file(Write(bytes), names);
        try {
            EXPECT_TRUE(file.Read());
            if (check)
                for (const StdInterfaceLine& line : file.Lines()) check(file, line);
        } catch (const StdInterfaceFault& fault) {
            return fault.Message();
        }
        return QString();
    }

    QTemporaryDir folder;
    QStringList names = StdInterfaceFieldNames(
        QStringLiteral("字段数=3\n字段=金额,1,2\n字段=日期,0,2\n字段=月份,7,2\n"), 3);
};

TEST_F(StdInterfaceFileReaderTest, FieldsAreNamedByTheIndexAndLinesCountedAsAnEditorShowsThem) {
    EXPECT_EQ(names, (QStringList{"日期", "金额", "第3个字段"}));
    StdInterfaceFileReader file(Write("a\tb\tc\r\n\r\n  \t \nd\te\tf\rg\th\ti"), names);
    ASSERT_TRUE(file.Read());
    ASSERT_EQ(file.Lines().size(), 3u);
    EXPECT_EQ(file.Lines()[0].number, 1);
    EXPECT_EQ(file.Lines()[1].number, 4);
    EXPECT_EQ(file.Lines()[2].number, 5);
    EXPECT_EQ(file.Text(file.Lines()[2], 2), QStringLiteral("i"));
    EXPECT_EQ(file.Name(), QStringLiteral("数据.txt"));
    EXPECT_FALSE(StdInterfaceFileReader(folder.filePath(QStringLiteral("none.txt")), names).Read());
}

TEST_F(StdInterfaceFileReaderTest, FieldReadersRefuseWhatTheColumnCannotHold) {
    const struct {
        const char* line;
        const char* refusal;  // empty when accepted
    } amounts[] = {
        {"x\t1234567890123.45\tx", ""},
        {"x\t-5\tx", ""},
        {"x\t\tx", ""},
        {"x\t 12.50 \tx", ""},
        {"x\t1,234.00\tx",
         "标准接口文件“数据.txt”第1行的字段“金额”不是至多13位整数、2位小数的数字"},
        {"x\t1e308\tx", "标准接口文件“数据.txt”第1行的字段“金额”"},
        {"x\tnan\tx", "标准接口文件“数据.txt”第1行的字段“金额”"},
        {"x\t12345678901234\tx", "标准接口文件“数据.txt”第1行的字段“金额”"},
        {"x\t0.125\tx", "标准接口文件“数据.txt”第1行的字段“金额”"},
    };
    for (const auto& c : amounts) {
        const QString refusal =
            Refusal(c.line, [](StdInterfaceFileReader& file, const StdInterfaceLine& line) {
                file.Amount(line, 1, 2);
            });
        if (*c.refusal == 0)
            EXPECT_EQ(refusal, QString()) << c.line;
        else
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.refusal))) << c.line;
    }
    const struct {
        const char* line;
        bool accepted;
    } dates[] = {{"20070228\tx\tx", true},
                 {"20070229\tx\tx", false},
                 {"abcdefgh\tx\tx", false},
                 {"2007031\tx\tx", false},
                 {"\tx\tx", false}};
    for (const auto& c : dates) {
        const QString refusal = Refusal(
            c.line,
            [](StdInterfaceFileReader& file, const StdInterfaceLine& line) { file.Date(line, 0); });
        EXPECT_EQ(refusal.isEmpty(), c.accepted) << c.line;
    }
    const struct {
        const char* field;
        bool accepted;
    } months[] = {{"1", true},
                  {"012", true},
                  {"0", false},
                  {"13", false},
                  {"-1", false},
                  {"1.0", false},
                  {"99999999999999999999", false},
                  {"", false}};
    for (const auto& c : months) {
        const QString refusal =
            Refusal(QByteArray("x\tx\t") + c.field,
                    [](StdInterfaceFileReader& file, const StdInterfaceLine& line) {
                        file.Integer(line, 2, 1, 12, QStringLiteral("不是月份"));
                    });
        EXPECT_EQ(refusal.isEmpty(), c.accepted) << c.field;
        if (!c.accepted) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("“第3个字段”不是月份")));
        }
    }
}

TEST_F(StdInterfaceFileReaderTest, WhatIsNoGbkTextIsRefusedAtItsLineAndField) {
    const struct {
        QByteArray bytes;
        const char* refusal;
    } cases[] = {
        {"a\tb\tc\r\n" + platform::io::ToGbk(QStringLiteral("甲\t乙\t丙")), ""},
        {QByteArray("\xFF\xFE"
                    "a\0\t\0",
                    6),
         "第1行的字段“日期”是UTF-16编码的文本"},
        {"a\tb\tc\r\nd\t\x01\tf", "第2行的字段“金额”含有二进制数据"},
        {"a\tb\t\x81\x20", "第1行的字段“第3个字段”不是GBK编码的文本"},
        {"\xEF\xBB\xBF"
         "a\tb\tc",
         "第1行的字段“日期”是UTF-8编码的文本"},
        {"a\tb\tc\n" + QStringLiteral("中\t文字\t符").toUtf8(),
         "第2行的字段“日期”是UTF-8编码的文本"},
        {"a\tb\tc\n\n" + QByteArray(kMaxDataLineBytes + 1, 'x'), "第3行的字段“日期”过长"},
        {"a\tb\tc\t", "第1行的字段“字段数”为4，格式文件中为3"},
    };
    for (const auto& c : cases) {
        const QString refusal = Refusal(c.bytes);
        if (*c.refusal == 0)
            EXPECT_EQ(refusal, QString()) << c.bytes.toStdString();
        else
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("标准接口文件“数据.txt”") +
                                           QString::fromUtf8(c.refusal)))
                << refusal.toStdString();
    }
}

}  // namespace
