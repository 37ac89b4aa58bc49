// The checked reading of a standard-interface data file: line numbers as an editor shows them
// whatever the line ends, the fields' names from the index, and the field readers that refuse
// what their column cannot hold, each refusal naming the file, the line and the field; and the
// check of an index section before an import, each refusal naming the index, the section and
// what it lacks.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceIndexCheck.h"
#include "platform/io/Gbk.h"
#include "tests/support/ResidentMemory.h"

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
            file.Read([&](const StdInterfaceLine& line) {
                if (check) check(file, line);
            });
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
    std::vector<StdInterfaceLine> lines;
    file.Read([&](const StdInterfaceLine& line) { lines.push_back(line); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[2].number, 5);
    EXPECT_EQ(file.Text(lines[2], 2), QStringLiteral("i"));
    EXPECT_EQ(file.ReadText(4, 1), QStringLiteral("e"));
    EXPECT_EQ(file.Name(), QStringLiteral("数据.txt"));
    try {
        StdInterfaceFileReader(folder.filePath(QStringLiteral("none.txt")), names)
            .Read([](const StdInterfaceLine&) {});
        ADD_FAILURE() << "a missing file read";
    } catch (const StdInterfaceFault& fault) {
        EXPECT_EQ(fault.Message(), QStringLiteral("标准接口文件“none.txt”不存在，不能导入！"));
    }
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

// A file is read a block at a time: a CR LF, a blank line, a lone CR, a GBK character and a line
// that a block's end splits are read as they are where nothing splits them.
TEST_F(StdInterfaceFileReaderTest, WhatTheEndOfABlockSplitsIsReadWhole) {
    QByteArray bytes;
    int lines = 0;
    std::map<QString, int> numbers;  // of the lines the test looks for, by their first field
    // Lines of filler up to the offset, where the next line begins.
    const auto fillTo = [&](qint64 offset) {
        for (; offset - bytes.size() > 1000; ++lines) bytes += "a\tb\tc\n";
        bytes += "a\tb\t" + QByteArray(offset - bytes.size() - 5, 'c') + '\n';
        ++lines;
    };
    const auto add = [&](const QString& first, const QByteArray& rest) {
        bytes += platform::io::ToGbk(first) + rest;
        numbers[first] = ++lines;
    };
    const qint64 block = kStdInterfaceReadBlock;
    fillTo(block - 7);
    add(QStringLiteral("m1"), "\t1\t2\r\n");  // CR the last byte of the first block, LF the first
    add(QStringLiteral("m2"), "\t1\t2\n");
    fillTo(2 * block - 1);
    add(QStringLiteral("中"), "\t3\t4\r\n");  // the GBK lead byte ends the second block
    fillTo(3 * block - 5000);
    add(QStringLiteral("long"), '\t' + QByteArray(10000, 'x') + "\t5\r\n");
    fillTo(4 * block - 7);
    add(QStringLiteral("m3"), "\t1\t2\r");  // a lone CR ends the fourth block
    add(QStringLiteral("m4"), "\t1\t2\n");
    fillTo(5 * block - 1);
    bytes += "\r\n";  // a blank line split between CR and LF
    ++lines;
    add(QStringLiteral("m5"), "\t1\t2");
    ASSERT_GT(bytes.size(), 5 * block);

    StdInterfaceFileReader file(Write(bytes), names);
    int taken = 0;
    std::map<QString, int> found;
    qsizetype longField = 0;
    file.Read([&](const StdInterfaceLine& line) {
        ++taken;
        if (line.fields[0] != u"a") found[line.fields[0]] = line.number;
        if (line.fields[0] == u"long") longField = line.fields[1].size();
    });
    EXPECT_EQ(found, numbers);
    EXPECT_EQ(taken, lines - 1);  // all but the blank line
    EXPECT_EQ(longField, 10000);
    EXPECT_EQ(file.ReadText(numbers[QStringLiteral("m4")], 0), QStringLiteral("m4"));

    // A refusal after a split line end names the line an editor shows.
    const QString refusal =
        Refusal(bytes, [](StdInterfaceFileReader& reader, const StdInterfaceLine& line) {
            if (line.fields[0] == u"m5") reader.Refuse(line, 1, QStringLiteral("不对"));
        });
    EXPECT_TRUE(refusal.startsWith(
        QStringLiteral("标准接口文件“数据.txt”第%1行的字段“金额”不对").arg(numbers["m5"])))
        << refusal.toStdString();
}

// A damaged file is named before what its lines say, wherever the damage lies: the lines after
// one the importer refused are still checked, and no more handed over.
TEST_F(StdInterfaceFileReaderTest, ADamageAfterALineTheImporterRefusedIsTheRefusal) {
    const auto refuseSecond = [&](const QByteArray& bytes, int& taken) {
        taken = 0;
        return Refusal(bytes, [&](StdInterfaceFileReader& reader, const StdInterfaceLine& line) {
            ++taken;
            if (line.number == 2) reader.Refuse(line, 0, QStringLiteral("不对"));
        });
    };
    int taken = 0;
    EXPECT_TRUE(refuseSecond("a\tb\tc\nd\te\tf\ng\th\ti\nj\tk\n", taken)
                    .startsWith(QStringLiteral("标准接口文件“数据.txt”第4行的字段“字段数”为2")));
    EXPECT_EQ(taken, 2);
    EXPECT_TRUE(refuseSecond("a\tb\tc\nd\te\tf\ng\th\ti\n", taken)
                    .startsWith(QStringLiteral("标准接口文件“数据.txt”第2行的字段“日期”不对")));
    EXPECT_EQ(taken, 2);
}

// An importer may check a file in one reading and store it in the next: a file that another
// program changed or took away in between is refused at the second, whatever byte changed.
TEST_F(StdInterfaceFileReaderTest, AFileThatChangedSinceItWasReadIsRefused) {
    const auto readAgain = [&](const QByteArray& bytes,
                               const std::function<void(const QString&)>& change) {
        const QString path = Write(bytes);
        StdInterfaceFileReader file(path, names);
        int lines = 0;
        file.Read([&](const StdInterfaceLine&) { ++lines; });
        change(path);
        try {
            file.Read([&](const StdInterfaceLine&) { ++lines; });
        } catch (const StdInterfaceFault& fault) {
            return fault.Message();
        }
        EXPECT_EQ(lines, 2 * bytes.count('\n'));
        return QString();
    };
    const QByteArray twoLines = "a\tb\tc\nd\te\tf\n";
    EXPECT_EQ(readAgain(twoLines, [](const QString&) {}), QString());
    const QString changed =
        QStringLiteral("标准接口文件“数据.txt”在导入过程中被其他程序改动，不能导入！");
    EXPECT_EQ(readAgain(twoLines, [&](const QString&) { Write("a\tb\tc\nd\tE\tf\n"); }), changed);
    EXPECT_EQ(readAgain(twoLines, [](const QString& path) { QFile::remove(path); }), changed);

    // One byte deep inside the second block of a file of three blocks, far from where a block
    // begins, changed in place: the file keeps its length and its lines.
    QByteArray blocks;
    while (blocks.size() < 3 * kStdInterfaceReadBlock) blocks += "a\tb\tc\n";
    const qsizetype deep = blocks.indexOf('b', kStdInterfaceReadBlock * 3 / 2 + 1234);
    EXPECT_EQ(readAgain(blocks, [](const QString&) {}), QString());
    EXPECT_EQ(readAgain(blocks,
                        [&](const QString& path) {
                            QFile file(path);
                            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                            ASSERT_TRUE(file.seek(deep));
                            ASSERT_EQ(file.write("B"), 1);
                        }),
              changed);
}

// A line without an end is refused once a block has shown it too long, not read whole first:
// 64 MB without a line feed take the memory of a block or two while they are refused.
TEST_F(StdInterfaceFileReaderTest, ALineWithoutAnEndIsRefusedWithinABlocksMemory) {
    const QString path = folder.filePath(QStringLiteral("数据.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("a\tb\tc\r\n"), 7);
        const QByteArray chunk(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) ASSERT_EQ(file.write(chunk), chunk.size());
    }
    const double before = ResidentMb();
    ASSERT_TRUE(ResetPeakResident());
    QString refusal;
    try {
        StdInterfaceFileReader(path, names).Read([](const StdInterfaceLine&) {});
    } catch (const StdInterfaceFault& fault) {
        refusal = fault.Message();
    }
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("标准接口文件“数据.txt”第2行的字段“日期”过长")))
        << refusal.toStdString();
    // Reading the line whole would take 64 MB, and its text twice that.
    EXPECT_LT(PeakResidentMb(), before + 24);
}

enum class PeriodField { kPeriod, kCount };

// A section of three fields at least of which the import reads one, "期间".
const StdInterfaceLayoutOf<PeriodField>& PeriodLayout() {
    static const StdInterfaceLayoutOf<PeriodField> layout(
        u"凭证", u"数据.txt", 3,
        {{u"期间", PeriodField::kPeriod, StdInterfaceFieldUse::Needed,
          StdInterfaceFieldKind::WholeNumber}});
    return layout;
}

// A section is checked when its line is there, even with nothing under it; its field count, its
// fields and its data file each refused for what they lack.
TEST_F(StdInterfaceFileReaderTest, AnIndexSectionIsRefusedForWhatItLacks) {
    Write("");  // 数据.txt
    const auto refusal = [&](const char* section) {
        const QString index = QStringLiteral("[帐套]\n会计年度=2007\n") +
                              QString::fromUtf8(section) + QStringLiteral("[余额]\n字段数=1\n");
        const StdInterfaceSectionCheck check(index, folder.path(), QStringLiteral("凭证"));
        if (!check.Exists()) return QStringLiteral("(none)");
        try {
            EXPECT_GE(check.Columns(PeriodLayout())[PeriodField::kPeriod], 0);
            check.RequireDataFile();
        } catch (const StdInterfaceFault& fault) {
            return fault.Message();
        }
        return QString();
    };
    const struct {
        const char* section;
        const char* lack;
    } cases[] = {
        {"", "(none)"},
        {"[凭证]\n文件名=数据.txt\n字段数=3\n字段=期间,2,2\n", ""},
        {" [ 凭证 ] \n 文件名 = 数据.txt \n字段数=3\n字段=期间,2,2\n", ""},
        {"[凭证]\n", "没有字段数"},
        {"[凭证]\n字段数=3 条\n", "的字段数“3 条”不是数字"},
        {"[凭证]\n字段数=2\n字段=期间,1,2\n", "的字段数为2，至少应为3"},
        {"[凭证]\n字段数=3\n字段=期间,3,2\n", "的字段“期间”的位置“3”不是0至2的整数"},
        // No number at all is no position 0.
        {"[凭证]\n字段数=3\n字段=期间,,2\n", "的字段“期间”的位置“”不是0至2的整数"},
        // Only the first 字段数 field lines count.
        {"[凭证]\n字段数=3\n字段=甲,0,2\n字段=乙,1,2\n字段=丙,2,2\n字段=期间,2,2\n",
         "缺少字段“期间”（每个字段须有一行“字段=名称,位置”，位置为0至2）"},
        {"[凭证]\n字段数=3\n字段=期间,0,2\n", "没有文件名"},
        // One field a column: a column the import reads that another field names too is
        // ambiguous; two fields it does not read may share one.
        {"[凭证]\n字段数=3\n字段=期间,1,2\n字段=乙,1,2\n",
         "的字段“期间”和“乙”的位置都是1（一列只能是一个字段）"},
        {"[凭证]\n字段数=3\n字段=甲,2,2\n字段=期间,2,2\n",
         "的字段“甲”和“期间”的位置都是2（一列只能是一个字段）"},
        {"[凭证]\n文件名=数据.txt\n字段数=3\n字段=甲,0,2\n字段=乙,0,2\n字段=期间,1,2\n", ""},
        {"[凭证]\n文件名=数据.txt\n字段数=3\n字段=期间,1,2\n字段=期间,1,2\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        const QString lack = QString::fromUtf8(c.lack);
        EXPECT_EQ(refusal(c.section),
                  lack.isEmpty() || lack == u"(none)"
                      ? lack
                      : QStringLiteral("格式文件“%1”中[凭证]部分%2，不能导入！")
                            .arg(folder.filePath(QStringLiteral("Format.int")), lack));
    }
    // A count above what a line holds is refused as the importers refuse it.
    EXPECT_TRUE(refusal("[凭证]\n字段数=16386\n")
                    .startsWith(QStringLiteral("标准接口文件“Format.int”第4行的字段“字段数”超过")));
}

}  // namespace
