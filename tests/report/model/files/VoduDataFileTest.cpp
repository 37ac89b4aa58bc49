// The report files ".QXR" and ".BSJ": their byte layout, round trips, the refusals, and damaged
// files, which must give "非预期的文件格式。" without crashing or allocating without bound.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/io/ArchiveWriter.h"
#include "report/model/VoduData.h"
#include "tests/report/model/support/ReportScratch.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/MessageRecorder.h"

namespace {

// The directory macro is a string literal that joins with the path after it, so the fixture is
// read from the source tree.
const QString kFixture = QStringLiteral(KAVO_SOURCE_DIR "/tests/fixtures/report-small.QXR");

// The fixture's report: two rows, three columns, layers, a style code, formats, lines, a merged
// block, breaks, a selection, landscape paper and two variables.
CVoduData SmallReport() {
    // The stored fixture holds these very values, and the damage test finds its offsets by
    // searching for some of them. A change here needs a rewritten fixture and a look at those
    // searches.
    CVoduData data;
    data.sWritePsd = QStringLiteral("改");
    data.nColNum = 3;
    data.nRowNum = 2;
    // The arrays take their lengths from the two counts, so the counts are set before this call
    // and the cells are filled after it.
    data.SizeArrays();
    // Character 1 parts the text into fields; the two in a row leave the third field empty. The
    // escape code ends before the "G", which is no hexadecimal digit.
    data.cellText[0] = QStringLiteral("\x1BG资产") + QChar(1) + "get(A1)" + QChar(1) + QChar(1) +
                       QStringLiteral("子表");
    data.cellText[1] = QStringLiteral("期末数");
    data.cellText[4] = QStringLiteral("12.50");
    // Cells are numbered along the rows, so 0 to 2 are the whole first row. Each of them names the
    // same block, from column 0 to column 2 of row 0.
    for (int c = 0; c < 3; ++c) {
        data.cellAlign[c] = {6, 0};
        data.cellMergeFrom[c] = {0, 0};
        data.cellMergeTo[c] = {2, 0};
    }
    data.cellBkColor[5] = 0x00C0FF;
    data.cellNumFmt[3] = {-1, 0};
    data.gridStyle[5] = {2, 3};
    data.gridColor[6] = {255, 65280};
    data.nColWidth = {300, 250, 400};
    data.nRowHeight = {70, 90};
    data.nLpFact = 90;
    data.nScrFact = 120;
    data.nCurCol = 2;
    data.nCurRow = 1;
    data.nCaretPos = 3;
    data.nSelMode = 2;
    data.nSelFromCol = 1;
    data.nSelToCol = 2;
    data.nSelToRow = 1;
    // Exactly one extra block: the damage test checks its computed offset by finding the count 1
    // there.
    data.extraSelRects = {{0, 0, 0, 1}};
    data.rectBound = {150, 200, 150, 180};
    data.colBreaks = {1};
    data.rowBreaks = {0};
    data.bIsRowFirst = 3;  // landscape, across the columns first
    data.sizePaper = {2970, 2100};
    data.variables.variables.Add(CVariable("#q", "get(\"A1\")", 100, "单元格"));
    data.variables.variables.Add(CVariable("#k", "1", 4, ""));
    return data;
}

// The fields are compared one by one, so a failure names the field that differs. A field added to
// the report has to be added here too, or its loss in a round trip goes unnoticed.
void ExpectSameReport(const CVoduData& read, const CVoduData& written) {
    EXPECT_EQ(read.sCopyRight, written.sCopyRight);
    EXPECT_EQ(read.sWritePsd, written.sWritePsd);
    EXPECT_EQ(read.sReadPsd, written.sReadPsd);
    EXPECT_EQ(read.nColNum, written.nColNum);
    EXPECT_EQ(read.nRowNum, written.nRowNum);
    EXPECT_EQ(read.cellText, written.cellText);
    EXPECT_EQ(read.cellAlign, written.cellAlign);
    EXPECT_EQ(read.cellMergeFrom, written.cellMergeFrom);
    EXPECT_EQ(read.cellMergeTo, written.cellMergeTo);
    EXPECT_EQ(read.cellBkColor, written.cellBkColor);
    EXPECT_EQ(read.cellNumFmt, written.cellNumFmt);
    EXPECT_EQ(read.gridStyle, written.gridStyle);
    EXPECT_EQ(read.gridColor, written.gridColor);
    EXPECT_EQ(read.nColWidth, written.nColWidth);
    EXPECT_EQ(read.nRowHeight, written.nRowHeight);
    EXPECT_EQ(read.nLpFact, written.nLpFact);
    EXPECT_EQ(read.nScrFact, written.nScrFact);
    EXPECT_EQ(read.nCurCol, written.nCurCol);
    EXPECT_EQ(read.nCurRow, written.nCurRow);
    EXPECT_EQ(read.nCaretPos, written.nCaretPos);
    EXPECT_EQ(read.nSelMode, written.nSelMode);
    EXPECT_EQ(read.nSelFromCol, written.nSelFromCol);
    EXPECT_EQ(read.nSelToCol, written.nSelToCol);
    EXPECT_EQ(read.nSelToRow, written.nSelToRow);
    EXPECT_EQ(read.extraSelRects, written.extraSelRects);
    EXPECT_EQ(read.rectBound, written.rectBound);
    EXPECT_EQ(read.rectStatic, written.rectStatic);
    EXPECT_EQ(read.sizePaper, written.sizePaper);
    EXPECT_EQ(read.colBreaks, written.colBreaks);
    EXPECT_EQ(read.rowBreaks, written.rowBreaks);
    EXPECT_EQ(read.bIsRowFirst, written.bIsRowFirst);
    EXPECT_EQ(read.variables.IsEqual(written.variables), 1);
}

// The file is closed when the function returns, so the bytes can be read back at once. A failed
// assertion leaves only this function, and the calling test goes on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives a number as the files store it, lowest byte first: 61 becomes 3D 00 00 00.
QByteArray Int32(int32_t value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

class VoduDataFileTest : public ::testing::Test {
protected:
    // The extension in the name matters, because it decides which of the two forms is written or
    // read.
    QString Path(const QString& name) const { return dir.path() + u'/' + name; }

    // Saves the report and gives the file's bytes.
    QByteArray Saved(const CVoduData& data, const QString& name = QStringLiteral("r.QXR")) {
        EXPECT_EQ(data.SaveFile(Path(name)), 1);
        return FileBytes(Path(name));
    }

    // Each test gets a directory of its own, removed afterwards, so a test may list it and expect
    // only the files it wrote.
    QTemporaryDir dir{TestScratchBase() + QStringLiteral("/qxr-XXXXXX")};
    // Messages pile up until Clear, so a test that checks several steps clears them in between or
    // expects them all.
    MessageRecorder messages;
};

TEST_F(VoduDataFileTest, TheFixtureIsWhatTheCodeWritesAndReadsBack) {
    const CVoduData small = SmallReport();
    const QByteArray written = Saved(small);
    // With the variable set, the fixture is replaced first and the comparison below holds by
    // itself. Only a run without it checks the layout against the stored bytes.
    if (qEnvironmentVariableIsSet("KAVO_REWRITE_FIXTURES")) WriteBytes(kFixture, written);
    EXPECT_EQ(written, FileBytes(kFixture));

    CVoduData read;
    ASSERT_EQ(read.LoadFile(kFixture, false), 1);
    ExpectSameReport(read, small);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(VoduDataFileTest, AOneByOneReportHasTheDocumentedLayout) {
    CVoduData data;
    data.nColNum = 1;
    data.nRowNum = 1;
    data.SizeArrays();
    data.cellText[0] = QStringLiteral("甲");
    const QByteArray bytes = Saved(data);
    // Header 13, sizes 8, the text 3, the cell record 24, background 4, number format 8, four
    // grid style and four colour pairs 64, width and height 8, scales 8, current cell 8, five
    // editing values 20, selection 16, no extra blocks 4, margins and fixed parts 32, paper 8,
    // two empty break lists 8, print order 4, no variables 4.
    EXPECT_EQ(bytes.size(),
              13 + 8 + 3 + 24 + 4 + 8 + 64 + 8 + 8 + 8 + 20 + 16 + 4 + 32 + 8 + 8 + 4 + 4);
    // The marker is a text like any other: the length 10, then ten characters. The two empty
    // passwords follow with one length byte each, which makes the header 13 bytes.
    EXPECT_EQ(bytes.left(11), QByteArray("\x0AVodu-> 1.0"));
    EXPECT_EQ(bytes.mid(13, 8), Int32(1) + Int32(1));         // columns, then rows
    EXPECT_EQ(bytes.mid(21, 3), QByteArray("\x02\xBC\xD7"));  // "甲" in GBK
}

TEST_F(VoduDataFileTest, TextPrefixesGrowAt255Bytes) {
    // A length up to 254 fits in one byte. From 255 on, the byte FF announces a two-byte length,
    // here FF 00. The explicit size 3 is needed because a plain C string would end at the zero
    // byte.
    for (const auto& [length, prefix] :
         {std::pair{254, QByteArray("\xFE")}, std::pair{255, QByteArray("\xFF\xFF\x00", 3)}}) {
        CVoduData data;
        data.nColNum = 1;
        data.nRowNum = 1;
        data.SizeArrays();
        data.cellText[0] = QString(length, u'x');
        const QByteArray bytes = Saved(data, QStringLiteral("t.BSJ"));
        // This form has no header, so the first text follows the two four-byte counts.
        EXPECT_EQ(bytes.mid(8, prefix.size()), prefix) << length;
        EXPECT_EQ(bytes.size(), 8 + prefix.size() + length);
    }
}

TEST_F(VoduDataFileTest, LandscapePaperIsStoredUnexchanged) {
    CVoduData data = SmallReport();
    // The exchange of the paper sides depends on the print order, so without a landscape report
    // the test would show nothing.
    ASSERT_TRUE(data.IsLandscape());
    const QByteArray bytes = Saved(data);
    // The paper sits before the two break lists (8 + 8 bytes), the print order and the
    // variables.
    const qsizetype paper = bytes.indexOf(Int32(2100) + Int32(2970));
    // The file holds 2100 before 2970, while the report in memory holds 2970 by 2100. Saving turns
    // the pair round and loading turns it back, so the two must change together.
    EXPECT_GT(paper, 0);
    CVoduData read;
    ASSERT_EQ(read.LoadFile(Path("r.QXR"), false), 1);
    EXPECT_EQ(read.sizePaper, (CIntPair{2970, 2100}));
}

TEST_F(VoduDataFileTest, TheSubTableFormHoldsSizesAndTextsOnly) {
    const CVoduData data = SmallReport();
    const QByteArray bytes = Saved(data, QStringLiteral("x.bsj"));
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(bytes.left(8), Int32(3) + Int32(2));
    // The expected bytes come straight from WriteCells, so equality shows that the file holds
    // nothing before or after them.
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    platform::io::ArchiveWriter writer(expected);
    data.WriteCells(writer);
    EXPECT_EQ(bytes, expected.data());

    CVoduData read;
    // This form carries no password, so a value set before loading has to survive it.
    read.sWritePsd = QStringLiteral("kept");
    ASSERT_EQ(read.LoadFile(Path("x.bsj"), false), 1);
    EXPECT_EQ(read.cellText, data.cellText);
    EXPECT_EQ(read.sWritePsd, "kept");
    // The widths are not in the file either, yet their array must fit the three columns that were
    // read.
    EXPECT_EQ(read.nColWidth.size(), 3);
}

TEST_F(VoduDataFileTest, AnOtherExtensionIsRefusedBeforeAnythingIsWritten) {
    const CVoduData data = SmallReport();
    EXPECT_EQ(data.SaveFile(Path("r.txt")), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"无效的文件名。"});
    EXPECT_FALSE(QFile::exists(Path("r.txt")));
}

TEST_F(VoduDataFileTest, AFailedWriteLeavesTheOldFile) {
    const QByteArray old = Saved(SmallReport());
    CVoduData broken = SmallReport();
    // The text sits in the third cell, so the failure comes only after the header, the sizes and
    // two texts have been encoded.
    broken.cellText[2] = QStringLiteral("不能存\U0001F600");  // not a GBK character
    EXPECT_EQ(broken.SaveFile(Path("r.QXR")), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"保存文档失败。"});
    EXPECT_EQ(FileBytes(Path("r.QXR")), old);
    // The listing also shows that no half-written file stays behind under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"r.QXR"});
}

TEST_F(VoduDataFileTest, TheMarkerIsComparedByteForByte) {
    QByteArray bytes = Saved(SmallReport());
    // Offset 1 skips the length byte, and the new letters take the same four bytes, so the file
    // differs only in their case.
    bytes.replace(1, 4, "VODU");
    WriteBytes(Path("m.QXR"), bytes);
    CVoduData read;
    EXPECT_EQ(read.LoadFile(Path("m.QXR"), false), 0);
    EXPECT_EQ(read.LoadFile(Path("m.QXR"), true), 0);
    EXPECT_EQ(messages.Texts(), (QStringList{"非Qelmar报表软件！", "非Qelmar报表软件！"}));
    // The marker that was read is kept in the report even though the file was refused.
    EXPECT_EQ(read.sCopyRight, "VODU-> 1.0");
}

TEST_F(VoduDataFileTest, HeaderOnlyReadsThePasswords) {
    Saved(SmallReport());
    CVoduData read;
    ASSERT_EQ(read.LoadFile(Path("r.QXR"), true), 1);
    EXPECT_EQ(read.sWritePsd, "改");
    // The column count comes after the passwords, so 0 shows that reading stopped at the end of
    // the header.
    EXPECT_EQ(read.nColNum, 0);
}

TEST_F(VoduDataFileTest, EmptyReportsAndEmptyFiles) {
    CVoduData empty;
    // Saving a report without cells succeeds; it is loading it that fails, with a message of its
    // own. A file of no bytes fails too, but silently.
    Saved(empty, QStringLiteral("e.QXR"));
    CVoduData read;
    EXPECT_EQ(read.LoadFile(Path("e.QXR"), false), 0);
    EXPECT_EQ(messages.Texts(), QStringList{"空文件！"});
    messages.Clear();
    WriteBytes(Path("zero.QXR"), QByteArray());
    EXPECT_EQ(read.LoadFile(Path("zero.QXR"), false), 0);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(VoduDataFileTest, DamagedFilesAreRefusedAsUnexpectedFormat) {
    const QByteArray good = Saved(SmallReport());
    // "改" takes a length byte and two bytes of text, the empty password one length byte, so the
    // column count starts at 11 + 3 + 1 = 15.
    const qsizetype sizes = 11 + 3 + 1;  // the marker and the two passwords ("改" is two bytes)
    const qsizetype tail = good.size();
    // The variables are found by their count 2, followed by the first name with its length byte.
    const qsizetype variablesAt = good.lastIndexOf(Int32(2) + QByteArray("\x02#q"));
    // The two scales take 8 bytes and the current cell follows them. If the search failed, -1 + 8
    // would give 7, which is why the check below asks for more than 8 and not for more than 0.
    const qsizetype currentAt = good.indexOf(Int32(90) + Int32(120)) + 8;
    // From the current cell it is 8 bytes for the cell itself, 20 for the editing values and 16
    // for the selection.
    const qsizetype rectsAt = currentAt + 8 + 20 + 16;
    ASSERT_GT(variablesAt, 0);
    ASSERT_GT(currentAt, 8);
    ASSERT_EQ(good.mid(rectsAt, 4), Int32(1));
    const struct {
        const char* what;
        qsizetype at;
        // Bytes written over the good file at the offset; an empty array means cutting the file
        // off there. For example, 900 rows by 3 columns ask for 2700 texts, more than the small
        // file has bytes. FF FF FF steps up to a four-byte length, here 0x7F000000.
        QByteArray bytes;
    } cases[] = {
        {"too many columns", sizes, Int32(61)},
        {"too many rows", sizes + 4, Int32(901)},
        {"more cells than bytes", sizes + 4, Int32(900)},
        {"negative variable count", variablesAt, Int32(-1)},
        {"variable count beyond the file", variablesAt, Int32(0x7FFFFFFF)},
        {"extra blocks beyond the file", rectsAt, Int32(100000000)},
        {"negative extra blocks", rectsAt, Int32(-5)},
        {"current column outside", currentAt, Int32(3)},
        {"current row outside", currentAt + 4, Int32(-1)},
        {"text longer than the file", sizes + 8, QByteArray("\xFF\xFF\xFF\x00\x00\x00\x7F", 7)},
        {"truncated", tail - 3, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        if (c.bytes.isEmpty())
            bytes.truncate(c.at);
        else
            bytes.replace(c.at, c.bytes.size(), c.bytes);
        WriteBytes(Path("d.QXR"), bytes);
        messages.Clear();
        CVoduData read;
        EXPECT_EQ(read.LoadFile(Path("d.QXR"), false), 0);
        EXPECT_EQ(messages.Texts(), QStringList{"非预期的文件格式。"});
        // Whatever was read, the arrays match the sizes.
        EXPECT_EQ(read.cellText.size(), qsizetype(read.nRowNum) * read.nColNum);
    }
}

TEST_F(VoduDataFileTest, FuzzCorpusReplays) {
    const QDir corpus(QStringLiteral(KAVO_SOURCE_DIR "/fuzz/corpus/report"));
    const QFileInfoList files = corpus.entryInfoList(QDir::Files);
    // Without this check a wrong path would leave the loop empty and the test would pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each file is read in both forms whatever its name says, so the same bytes exercise both
        // readers.
        for (const QString& extension : {QStringLiteral("QXR"), QStringLiteral("BSJ")}) {
            // The first reading moved the position in the file, so the second must start again
            // from the front.
            file.seek(0);
            CVoduData read;
            // The result is ignored on purpose: an input may be accepted or refused, but either
            // way the arrays must match the sizes.
            read.LoadFrom(file, extension, false);
            EXPECT_EQ(read.cellText.size(), qsizetype(read.nRowNum) * read.nColNum);
        }
    }
}

}  // namespace
