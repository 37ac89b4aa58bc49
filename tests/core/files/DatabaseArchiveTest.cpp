// The backup archive format: its bytes, the table order, the rows and their exact values, the read
// modes, and the refusal of truncated, malformed and foreign archives without touching the target.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <deque>
#include <limits>
#include <memory>

#include "core/files/DatabaseArchive.h"
#include "core/system/MessageSink.h"
#include "platform/db/Database.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveWriter.h"
#include "platform/io/Gbk.h"
#include "tests/support/DatabaseRows.h"

namespace {

using platform::db::Database;
using platform::io::ArchiveException;

// The target, the filled source and each rebuilt file get these same three tables. The number
// matters: an archive that declares another table count makes a checked restore ask first.
const QStringList kSchema = {
    QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),AN CHAR(10),PY LONG)"),
    QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(255))"),
    QStringLiteral("CREATE TABLE P1(KNO CHAR(25),NJD SHORT,MY DOUBLE,SL DOUBLE,NA CHAR(40))"),
};

// Supplies what CDatabaseArchive leaves to its user: the header values and the tables of a new
// file. Product 7 and year 2007 are the values that the tests pass to Header when an archive is
// meant to get through the header checks.
class TestArchive : public CDatabaseArchive {
public:
    explicit TestArchive(Database* database) : CDatabaseArchive(database) {
        m_productNo = 7;
        m_year = 2007;
        m_unitName = QStringLiteral("U");
        m_operatorText = QStringLiteral("管理员(101)");
        m_backupTime = QStringLiteral("2007年5月10\t日9时5分");
    }

protected:
    // Creates the tables that archived rows are inserted into. A table outside this list, such as
    // PX in a later test, gets its rows refused.
    void CreateSchema(Database& database) override {
        for (const QString& sql : kSchema) database.Execute(sql);
    }
};

// Records the messages of the archive and answers them from a script (the default button when
// the script is used up).
class Messages {
public:
    // The handler captures this object, so it must not outlive it; the destructor puts the
    // previous handler back. Objects that overlap have to end in reverse order, which scopes
    // ensure.
    Messages() {
        m_previous =
            SetMessageHandler([this](const QString& text, const QString&, int buttons, int icon) {
                texts << text;
                icons.push_back(icon);
                if (!answers.empty()) {
                    const int answer = answers.front();
                    answers.pop_front();
                    return answer;
                }
                // The low four bits hold the button set. A Yes/No question is answered with Yes,
                // so a test without a script lets a restore go on; other messages get OK.
                return (buttons & 0xF) == platform::io::MB_YESNO ? platform::io::IDYES
                                                                 : platform::io::IDOK;
            });
    }
    ~Messages() { SetMessageHandler(m_previous); }

    QStringList texts;
    std::vector<int> icons;
    // Taken from the front, one for each message.
    std::deque<int> answers;

private:
    MessageHandler m_previous;
};

// Little-endian on any host, so the expected bytes do not depend on the machine.
QByteArray Int32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A counted text below 255 bytes.
QByteArray Counted(const QString& text) {
    // The length counts GBK bytes, not characters: 单位 has two characters and gets the length byte
    // 4. Size 255 and above would need another length form, which this helper does not build.
    const QByteArray gbk = platform::io::ToGbk(text);
    return char(gbk.size()) + gbk;
}

QByteArray Marker() {
    return QByteArray::fromHex("0902030604081b151007");
}

// The header items of an archive with the given product and year, up to the table count.
QByteArray Header(qint32 productNo, qint32 year, qint32 tableCount) {
    // The reader takes these items by position, so their order is part of the format. The table
    // count comes last and the table blocks follow it directly.
    return Marker() + Counted(QStringLiteral("/data/2007.kvd")) + Int32(productNo) + Int32(year) +
           Counted(QStringLiteral("U")) + Counted(QStringLiteral("管理员(101)")) +
           Counted(QStringLiteral("2007年5月10\t日9时5分")) + Int32(tableCount);
}

// A table block of text columns only.
QByteArray TextBlock(const QString& heading, qint32 textCount, const QList<QStringList>& rows) {
    // After the heading come five counts: columns, longs, doubles, texts and rows. For SysTab(NA)
    // with the one row x they are 1, 0, 0, 1, 1, followed by the bytes 01 78. The text count is a
    // parameter of its own so that a test can make it disagree with the heading.
    QByteArray bytes = Counted(heading) + Int32(textCount) + Int32(0) + Int32(0) +
                       Int32(textCount) + Int32(qint32(rows.size()));
    for (const QStringList& row : rows)
        for (const QString& text : row) bytes += Counted(text);
    return bytes;
}

// The target starts with the schema and one old row, the source as an empty file. Write turns a
// database into archive bytes, and Read feeds bytes to an archive object tied to the target. Tests
// of refusals take the target's file bytes first and compare them afterwards with
// ExpectTargetUntouched; tests of restores compare rows.
class DatabaseArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = Database::Create(TargetPath());
        for (const QString& sql : kSchema) target->Execute(sql);
        // An old row that a successful restore must make disappear.
        target->Execute(QStringLiteral("INSERT INTO SYSTAB VALUES('旧单位','OLD',2007)"));
        source = Database::Create(dir.filePath(QStringLiteral("source.kvd")));
    }

    QString TargetPath() const { return dir.filePath(QStringLiteral("2007.kvd")); }

    QByteArray Write(Database& database) {
        TestArchive archive(&database);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        platform::io::ArchiveWriter writer(buffer);
        EXPECT_TRUE(archive.WriteArchive(writer));
        return buffer.data();
    }

    // Reads the bytes into the target in the mode; the target is opened again when the read
    // replaced its file.
    bool Read(int mode, const QByteArray& bytes, TestArchive* archive = nullptr) {
        // Used when the caller passes no archive of its own. A test passes one to look at the
        // fields read from the header or to set a rebuild check.
        TestArchive own(target.get());
        TestArchive& reader = archive ? *archive : own;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        bool result = false;
        // Refused archives raise exceptions, so the target is reopened on this way out too, and
        // the next step of the test finds an open database.
        try {
            result = reader.ReadArchive(mode, buffer);
        } catch (...) {
            Reopen();
            throw;
        }
        Reopen();
        return result;
    }

    void Reopen() {
        // The assignment destroys the old Database. An archive object made earlier with
        // target.get() must not be used after a read that replaced the file.
        if (!target->IsOpen()) target = Database::Open(TargetPath());
    }

    // What a refused read must leave: the target file byte for byte, open, nothing beside it.
    void ExpectTargetUntouched(const QByteArray& before) {
        // Comparing the whole file is stricter than comparing rows: even a write that was undone
        // but changed a page would show.
        EXPECT_EQ(FileBytes(TargetPath()), before);
        EXPECT_TRUE(target->IsOpen());
        EXPECT_FALSE(QFile::exists(CDatabaseArchive::RebuildPath(TargetPath())));
    }

    void FillSource() {
        for (const QString& sql : kSchema) source->Execute(sql);
        source->Execute(QStringLiteral("INSERT INTO SYSTAB VALUES('新单位','NEW',2007)"));
        // The stored name is D'2, with a quote. The 255 characters fill CSVAL to its width and
        // reach the size at which Counted no longer applies, so a round trip covers the longer
        // length form too.
        source->Execute(
            QStringLiteral("INSERT INTO SYSCSTAB VALUES(9,1,'D''2','%1')").arg(QString(255, u'x')));
    }

    // Declared first so that it is destroyed last, after both databases have let go of their
    // files.
    QTemporaryDir dir;
    std::unique_ptr<Database> target;
    std::unique_ptr<Database> source;
};

TEST_F(DatabaseArchiveTest, HeaderAndTableBlocksAreLaidOutByteForByte) {
    // Created in the other order: the archive still starts with SysTab.
    source->Execute(QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200))"));
    source->Execute(QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),AN CHAR(10),PY LONG)"));
    source->Execute(QStringLiteral("INSERT INTO SYSTAB VALUES('单位','A1',2007)"));

    // Put together from the helpers and not by the writer, so a change of layout shows. The
    // source's name is a path in the temporary directory and must stay below 255 bytes for
    // Counted.
    const QByteArray expected =
        Marker() + Counted(source->Name()) + Int32(7) + Int32(2007) + Counted(QStringLiteral("U")) +
        Counted(QStringLiteral("管理员(101)")) + Counted(QStringLiteral("2007年5月10\t日9时5分")) +
        Int32(2) +
        // Longs first, then texts, each in definition order; then the five counts and the row.
        Counted(QStringLiteral("SysTab(PY,NA,AN)")) + Int32(3) + Int32(1) + Int32(0) + Int32(2) +
        Int32(1) + Int32(2007) + Counted(QStringLiteral("单位")) + Counted(QStringLiteral("A1")) +
        // A table without rows: its heading and counts only.
        Counted(QStringLiteral("SysCsTab(CS,CSN,CSNA)")) + Int32(3) + Int32(2) + Int32(0) +
        Int32(1) + Int32(0);
    // Compared as hex so that a mismatch prints readable text.
    EXPECT_EQ(Write(*source).toHex(), expected.toHex());
}

TEST_F(DatabaseArchiveTest, ListsSysTabSysCsTabAndQvReportSqlFirst) {
    for (const char* table : {"P1", "qvreportsql", "SYSCSTAB", "P0", "SYSTAB"})
        source->Execute(QStringLiteral("CREATE TABLE %1(A LONG)").arg(QLatin1String(table)));
    // The three leading names come in a fixed spelling, whatever case they were created in. P1 and
    // P0 follow in the order of their creation, not of their names.
    EXPECT_EQ(TestArchive(source.get()).ListTables(),
              (QStringList{"SysTab", "SysCsTab", "QvReportSQL", "P1", "P0"}));

    // A leading table that does not exist is left out of the list, not reported.
    source->Execute(QStringLiteral("DROP TABLE qvreportsql"));
    EXPECT_EQ(TestArchive(source.get()).ListTables(),
              (QStringList{"SysTab", "SysCsTab", "P1", "P0"}));
}

TEST_F(DatabaseArchiveTest, ColumnsThatCannotBeArchivedStopTheBackup) {
    for (const char* kind : {"DATETIME", "MEMO"}) {
        SCOPED_TRACE(kind);
        // New for each kind, so the exact comparison below also proves that there was a single
        // message.
        Messages messages;
        source->Execute(QStringLiteral("CREATE TABLE BAD(A LONG,B %1)").arg(QLatin1String(kind)));
        TestArchive archive(source.get());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        platform::io::ArchiveWriter writer(buffer);
        // The table has no rows: the column's type alone stops the backup. The writer reports this
        // with a message and false, not with an exception.
        EXPECT_FALSE(archive.WriteArchive(writer));
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("BAD表中有无效的栏，备份失败！")});
        EXPECT_EQ(messages.icons, std::vector<int>{platform::io::MB_ICONSTOP});
        // Makes room for the next kind, which creates BAD again.
        source->Execute(QStringLiteral("DROP TABLE BAD"));
    }
}

TEST_F(DatabaseArchiveTest, RestoreRebuildsEveryRowExactly) {
    FillSource();
    // 0.1 + 0.2 is not the double nearest to 0.3, so a value rounded on its way would differ.
    const double values[][2] = {
        {1234.56789012, 0.1 + 0.2},
        // Beyond 1e18 and below the smallest normal double: kept as they are.
        {2e18, 5e-324},
        {-1.0406195765048301e-297, std::numeric_limits<double>::infinity()},
    };
    int number = 0;
    for (const auto& [my, sl] : values) {
        platform::db::Database& db = *source;
        sqlite3_stmt* insert = nullptr;
        // The values are bound and not written out as SQL text, so the doubles reach the file bit
        // for bit, infinity included.
        sqlite3_prepare_v2(db.Handle(), "INSERT INTO P1 VALUES(?,?,?,?,'现金''s')", -1, &insert,
                           nullptr);
        // SQLITE_TRANSIENT makes SQLite take its own copy; the temporary byte array is gone by the
        // time the statement is stepped.
        sqlite3_bind_text(insert, 1, QByteArray::number(1001 + number).constData(), -1,
                          SQLITE_TRANSIENT);
        // The two ends of the 16-bit range.
        sqlite3_bind_int(insert, 2, number == 0 ? -32768 : 32767);
        sqlite3_bind_double(insert, 3, my);
        sqlite3_bind_double(insert, 4, sl);
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
        ++number;
    }
    const QByteArray archive = Write(*source);
    // The 16-bit column is archived among the 4-byte longs.
    EXPECT_TRUE(archive.contains(Counted(QStringLiteral("P1(NJD,MY,SL,KNO,NA)")) + Int32(5) +
                                 Int32(1) + Int32(2) + Int32(2) + Int32(3) + Int32(-32768)));

    Messages messages;
    ASSERT_TRUE(Read(CDatabaseArchive::kUncheckedRestore, archive));
    // Both files are read whole, so the target's old SYSTAB row would show here if it had
    // survived.
    EXPECT_EQ(ReadDatabaseRows(TargetPath()), ReadDatabaseRows(source->Name()));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(QFile::exists(CDatabaseArchive::RebuildPath(TargetPath())));
}

TEST_F(DatabaseArchiveTest, ALoneLeadByteAtTheEndOfATextIsDroppedBothWays) {
    for (const QString& sql : kSchema) source->Execute(sql);
    // The replacement character stands at the end of the text, where half of a double-byte
    // character would have been.
    source->Execute(QStringLiteral("INSERT INTO SYSTAB VALUES('现金%1','A',2007)")
                        .arg(QChar(QChar::ReplacementCharacter)));
    // The 4 bytes of 现金 are followed at once by the length byte of the next text, so nothing of
    // the replacement character was written.
    EXPECT_TRUE(Write(*source).contains(Counted(QStringLiteral("现金")) + Counted("A")));

    // An archive whose text ends in the first byte of a double-byte character.
    const QByteArray cut = platform::io::ToGbk(QStringLiteral("银行")) + char(0xB4);
    // Counted takes a QString and cannot produce a lone lead byte, so this text is written by
    // hand: 4 bytes for 银行 and one more, length 5.
    const QByteArray bytes = Header(7, 2007, 1) + Counted(QStringLiteral("SysTab(NA)")) + Int32(1) +
                             Int32(0) + Int32(0) + Int32(1) + Int32(1) + char(cut.size()) + cut;
    ASSERT_TRUE(Read(CDatabaseArchive::kUncheckedRestore, bytes));
    // AN and PY are not in the heading and stay Null.
    EXPECT_EQ(ReadDatabaseRows(TargetPath())["SYSTAB"], QStringList{"AN=null|NA=t银行|PY=null"});
}

TEST_F(DatabaseArchiveTest, ReadModesOnFilesThatAreNoArchive) {
    Messages messages;
    const QByteArray before = FileBytes(TargetPath());
    const QByteArray archive = Header(7, 2007, 0);
    // Eight bytes end before the marker is complete.
    EXPECT_FALSE(Read(CDatabaseArchive::kMarkerTest, archive.left(8)));
    // The nine bytes after the marker's first one are enough for the marker test.
    EXPECT_TRUE(Read(CDatabaseArchive::kMarkerTest, archive.mid(1, 9)));
    // The marker may stand anywhere in the text, with other characters on both sides.
    EXPECT_TRUE(Read(CDatabaseArchive::kMarkerTest, "ab" + archive.mid(1, 9) + "cd\n"));
    // Only the text up to the first zero byte counts.
    EXPECT_FALSE(Read(CDatabaseArchive::kMarkerTest, "ab" + QByteArray(1, '\0') + archive));
    // An empty file gives false in each mode, without an exception; an archive cut off later
    // raises one, as the truncation test shows.
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(Read(mode, QByteArray()));
    }
    EXPECT_TRUE(messages.texts.isEmpty());
    ExpectTargetUntouched(before);
}

TEST_F(DatabaseArchiveTest, HeaderChecksDependOnTheMode) {
    Messages messages;
    const QByteArray before = FileBytes(TargetPath());
    // Well formed apart from its year, so the same bytes can be refused by the checked modes and
    // accepted by the unchecked one.
    const QByteArray otherYear =
        Header(7, 2008, 1) + TextBlock(QStringLiteral("SysTab(NA)"), 1, {{QStringLiteral("次年")}});
    const QByteArray otherProduct = Header(8, 2007, 0);

    TestArchive reader(target.get());
    EXPECT_FALSE(Read(CDatabaseArchive::kHeaderRead, otherYear, &reader));
    // The refused header named 2008; the reader keeps the year it was set up with.
    EXPECT_EQ(reader.m_year, 2007);
    EXPECT_FALSE(Read(CDatabaseArchive::kCheckedRestore, otherYear));
    EXPECT_FALSE(Read(CDatabaseArchive::kHeaderRead, otherProduct));
    // Bytes without a marker give false here, not an ArchiveException.
    EXPECT_FALSE(Read(CDatabaseArchive::kHeaderRead, QByteArray(20, 'x')));
    EXPECT_TRUE(messages.texts.isEmpty());
    ExpectTargetUntouched(before);

    // A header that passes leaves its items in the reader's fields, the tab in the backup time
    // included.
    ASSERT_TRUE(Read(CDatabaseArchive::kHeaderRead, Header(7, 2007, 0), &reader));
    EXPECT_EQ(reader.m_databaseName, QStringLiteral("/data/2007.kvd"));
    EXPECT_EQ(reader.m_markerRead, CDatabaseArchive::ArchiveMarker());
    EXPECT_EQ(reader.m_operatorText, QStringLiteral("管理员(101)"));
    EXPECT_EQ(reader.m_backupTime, QStringLiteral("2007年5月10\t日9时5分"));

    // Without checks another year's archive rebuilds the target.
    ASSERT_TRUE(Read(CDatabaseArchive::kUncheckedRestore, otherYear));
    // One row is left: the file is built anew and the archive's rows are not added to the old
    // ones.
    EXPECT_EQ(ReadDatabaseRows(TargetPath())["SYSTAB"], QStringList{"AN=null|NA=t次年|PY=null"});
}

TEST_F(DatabaseArchiveTest, ADifferentTableCountAsksBeforeRestoring) {
    const QByteArray before = FileBytes(TargetPath());
    // Declares one table where the target has three.
    const QByteArray archive = Header(7, 2007, 1) + TextBlock(QStringLiteral("SysTab(NA)"), 1,
                                                              {{QStringLiteral("新单位")}});
    {
        // The inner scope ends this object before the next one is made, so the handlers are put
        // back in the right order.
        Messages messages;
        messages.answers = {platform::io::IDNO};
        EXPECT_FALSE(Read(CDatabaseArchive::kCheckedRestore, archive));
        EXPECT_EQ(messages.texts,
                  QStringList{QStringLiteral(
                      "备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？")});
        ExpectTargetUntouched(before);
    }
    Messages messages;
    // No answer is scripted now, so the question gets Yes and the restore goes on.
    ASSERT_TRUE(Read(CDatabaseArchive::kCheckedRestore, archive));
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(ReadDatabaseRows(TargetPath())["SYSTAB"], QStringList{"AN=null|NA=t新单位|PY=null"});
}

TEST_F(DatabaseArchiveTest, ATruncatedArchiveNeverTouchesTheTarget) {
    FillSource();
    source->Execute(QStringLiteral("INSERT INTO P1 VALUES('1001',1,2.5,3,'现金')"));
    const QByteArray archive = Write(*source);
    const QByteArray before = FileBytes(TargetPath());
    Messages messages;
    // The cuts begin at 1 because an empty archive is answered with false. Up to 80 bytes each
    // length is tried, later ones in steps of 13, which keeps the number of restores down.
    for (qsizetype cut = 1; cut < archive.size(); cut += cut < 80 ? 1 : 13) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(Read(CDatabaseArchive::kUncheckedRestore, archive.left(cut)),
                     ArchiveException);
        ExpectTargetUntouched(before);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(DatabaseArchiveTest, MalformedTableBlocksAreRefused) {
    const QByteArray before = FileBytes(TargetPath());
    // Each block follows a valid header for one table, so the block alone causes the refusal. Most
    // declare no rows, which means the heading or the counts must be checked before a row is read.
    // In the last one -1 + 0 + 2 equals the declared total of 1, so checking the sum alone would
    // let the negative count through.
    const QByteArray blocks[] = {
        // SQL after the heading never reaches the engine.
        TextBlock(QStringLiteral("SysTab(NA);DROP TABLE P1;--(NA)"), 1, {{QStringLiteral("x")}}),
        TextBlock(QStringLiteral("SysTab(NA) Values('x');--"), 1, {}),
        TextBlock(QStringLiteral("SysTab(NA,)"), 2, {}),
        TextBlock(QStringLiteral("(NA)"), 1, {}),
        // No columns: the rows would take no bytes.
        Counted(QStringLiteral("SysTab()")) + Int32(0) + Int32(0) + Int32(0) + Int32(0) +
            Int32(1000000000),
        // Counts that disagree with the heading.
        TextBlock(QStringLiteral("SysTab(NA,AN)"), 1, {}),
        Counted(QStringLiteral("SysTab(NA)")) + Int32(1) + Int32(-1) + Int32(0) + Int32(2) +
            Int32(0),
    };
    Messages messages;
    for (const QByteArray& block : blocks) {
        SCOPED_TRACE(block.toHex().toStdString());
        EXPECT_THROW(Read(CDatabaseArchive::kUncheckedRestore, Header(7, 2007, 1) + block),
                     ArchiveException);
        ExpectTargetUntouched(before);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(DatabaseArchiveTest, AnArchiveIsConsumedExactlyOrRefused) {
    FillSource();
    source->Execute(QStringLiteral("INSERT INTO P1 VALUES('1001',1,2.5,3,'现金')"));
    source->Execute(QStringLiteral("INSERT INTO P1 VALUES('1002',2,4.5,6,'银行')"));
    const QByteArray archive = Write(*source);
    // The last block is P1's; its row count is the 4 bytes before its first row.
    const QByteArray p1Head = Counted(QStringLiteral("P1(NJD,MY,SL,KNO,NA)"));
    // Four counts of 4 bytes each, 16 in all, stand between the heading and the row count.
    const qsizetype rowCountAt = archive.lastIndexOf(p1Head) + p1Head.size() + 16;
    // Proves the offset before bytes are replaced there; the source has two P1 rows.
    ASSERT_EQ(archive.mid(rowCountAt, 4), Int32(2));
    QByteArray oneRowLess = archive;
    // The bytes of the second row are now left over behind the last block, and a restore that
    // ignored them would lose a row without a word.
    oneRowLess.replace(rowCountAt, 4, Int32(1));
    // A long archived for a text column: the bytes take the place of a text value.
    const QByteArray longForText = Header(7, 2007, 1) + Counted(QStringLiteral("SysTab(NA)")) +
                                   Int32(1) + Int32(1) + Int32(0) + Int32(0) + Int32(1) + Int32(5);
    // The reverse case: PY is a long column and the block offers it as a text.
    const QByteArray textForLong =
        Header(7, 2007, 1) + TextBlock(QStringLiteral("SysTab(PY)"), 1, {{QStringLiteral("x")}});

    const QByteArray before = FileBytes(TargetPath());
    Messages messages;
    // The second archive is complete but has one byte too many at its end.
    for (const QByteArray& bytes :
         {oneRowLess, archive + QByteArray(1, '\0'), longForText, textForLong}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_THROW(Read(CDatabaseArchive::kUncheckedRestore, bytes), ArchiveException);
        ExpectTargetUntouched(before);
    }
    EXPECT_TRUE(messages.texts.isEmpty());
    // The archive as written is consumed to its last byte.
    EXPECT_TRUE(Read(CDatabaseArchive::kUncheckedRestore, archive));
}

TEST_F(DatabaseArchiveTest, ATextGbkCannotHoldNamesItsTableRowAndColumn) {
    FillSource();
    source->Execute(QStringLiteral("INSERT INTO P1 VALUES('1001',1,2.5,3,'现金')"));
    // GBK has no code for this character. It is in the second row, so the message has to count
    // rows.
    source->Execute(QStringLiteral("INSERT INTO P1 VALUES('1002',2,4.5,6,'x😀')"));
    TestArchive archive(source.get());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    platform::io::ArchiveWriter writer(buffer);
    Messages messages;
    EXPECT_FALSE(archive.WriteArchive(writer));
    // Rows are counted from 1. The character takes two UTF-16 units in a QString and must still be
    // named whole. Contrast the lone replacement character at a text's end, which is dropped
    // without stopping the backup.
    EXPECT_EQ(messages.texts,
              QStringList{QStringLiteral("P1表第2行NA栏的文字“x😀”中有GBK编码不能表示的字符“😀”，"
                                         "备份失败！\n请在该处改用其他字符后再备份。")});
}

TEST_F(DatabaseArchiveTest, ARefusedRowAsksWhetherToGoOn) {
    const QByteArray before = FileBytes(TargetPath());
    // Thirty characters for KNO, which holds 25.
    const QString tooLong(30, u'9');
    const QByteArray archive =
        Header(7, 2007, 2) +
        TextBlock(QStringLiteral("P1(KNO)"), 1,
                  {{QStringLiteral("1001")}, {tooLong}, {QStringLiteral("D'2")}}) +
        // A table the schema lacks: each of its rows is refused.
        TextBlock(QStringLiteral("PX(A)"), 1, {{QStringLiteral("a")}, {QStringLiteral("b")}});
    // The question quotes the failed statement with its value filled in.
    const QString question =
        QStringLiteral("执行下列语句出错：\nInsert Into P1(KNO)Values('%1')\n\t继续吗？")
            .arg(tooLong);
    {
        Messages messages;
        // No ends the restore at the first refused row. The row 1001 had been accepted by then,
        // yet the target keeps its old bytes.
        messages.answers = {platform::io::IDNO};
        EXPECT_FALSE(Read(CDatabaseArchive::kUncheckedRestore, archive));
        EXPECT_EQ(messages.texts, QStringList{question});
        ExpectTargetUntouched(before);
    }
    Messages messages;
    ASSERT_TRUE(Read(CDatabaseArchive::kUncheckedRestore, archive));
    // One question for each refused row, also for the two rows of the same unknown table. The
    // value with a quote causes none.
    EXPECT_EQ(messages.texts,
              (QStringList{
                  question,
                  QStringLiteral("执行下列语句出错：\nInsert Into PX(A)Values('a')\n\t继续吗？"),
                  QStringLiteral("执行下列语句出错：\nInsert Into PX(A)Values('b')\n\t继续吗？")}));
    // The accepted rows on both sides of the refused one are kept.
    EXPECT_EQ(ReadDatabaseRows(TargetPath())["P1"],
              (QStringList{"KNO=t1001|MY=null|NA=null|NJD=null|SL=null",
                           "KNO=tD'2|MY=null|NA=null|NJD=null|SL=null"}));
}

TEST_F(DatabaseArchiveTest, ARebuildCheckThatRefusesKeepsTheTarget) {
    const QByteArray before = FileBytes(TargetPath());
    // A file left by an earlier, killed restore does not stand in the way.
    QFile leftover(CDatabaseArchive::RebuildPath(TargetPath()));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("half a database");
    leftover.close();

    const QByteArray archive = Header(7, 2007, 1) + TextBlock(QStringLiteral("SysTab(NA)"), 1,
                                                              {{QStringLiteral("新单位")}});
    TestArchive reader(target.get());
    QStringList seen;
    // The check sees the rebuilt database with its rows already in it, before it takes the
    // target's place; false discards it. The lambda writes to seen by reference, so seen must live
    // as long as the check can be called.
    reader.SetRebuildCheck([&](Database& rebuilt) {
        seen = ReadDatabaseRows(rebuilt.Name())["SYSTAB"];
        return false;
    });
    EXPECT_FALSE(Read(CDatabaseArchive::kUncheckedRestore, archive, &reader));
    EXPECT_EQ(seen, QStringList{"AN=null|NA=t新单位|PY=null"});
    ExpectTargetUntouched(before);

    // An empty function removes the check. The reader can be used again because the refused read
    // left the target open, so its Database is still the same object.
    reader.SetRebuildCheck({});
    ASSERT_TRUE(Read(CDatabaseArchive::kUncheckedRestore, archive, &reader));
    EXPECT_EQ(ReadDatabaseRows(TargetPath())["SYSTAB"], QStringList{"AN=null|NA=t新单位|PY=null"});
}

}  // namespace
