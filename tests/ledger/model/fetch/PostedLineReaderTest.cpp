// The posted lines a calculation run sums are read on a thread of their own and handed over in
// batches: every posted line comes, once, in the table's order, each column as the database
// gives it (NULLs, blanks, numbers read as texts, a side that is no whole number); a reader
// dropped early stops; an error of the reading reaches the caller.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "ledger/fetch/PostedLineReader.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/PreparedStatement.h"

namespace {

using platform::db::Database;
using platform::db::PreparedStatement;

// More lines than the batches in flight hold, so that batches are used again.
constexpr int kLines = 30000;

class PostedLineReading : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("2007.kvd"));
        db = Database::Create(path);
        CreateLedgerTables(*db);
        PreparedStatement insert(*db, QStringLiteral("Insert Into P0(KNO,TT,F,MY,NU,BZ,T,CER,RN,MK)"
                                                     " Values(?,?,?,?,?,?,?,?,?,?)"));
        db->BeginTrans();
        for (int i = 0; i < kLines; ++i) {
            // Every seventh line is a NULL in turn; every fifth is not posted.
            const auto text = [&](int column, const QString& value) {
                if (i % 7 == column % 7)
                    insert.BindNull(column);
                else
                    insert.BindText(column, value);
            };
            const auto number = [&](int column, double value) {
                if (i % 7 == column % 7)
                    insert.BindNull(column);
                else
                    insert.BindDouble(column, value);
            };
            text(1, i % 11 == 0 ? QStringLiteral("1001-01 ") : QStringLiteral("%1").arg(i % 97));
            text(2, QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QChar(u'0')));
            number(3, i % 13 == 0 ? 2.5 : i % 2 ? 1 : -1);
            number(4, i * 0.01);
            number(5, i % 3);
            text(6, i % 9 == 0 ? QString() : QStringLiteral("%1").arg(i % 4));
            text(7, QStringLiteral("200701%1").arg(i % 28 + 1, 2, 10, QChar(u'0')));
            // Opening rows: an empty number, or blanks only.
            text(8, i % 17 == 0   ? QStringLiteral("  ")
                    : i % 19 == 0 ? QString()
                                  : QStringLiteral("%1").arg(i / 4));
            number(9, i % 4 + 1);
            insert.BindText(10, i % 5 == 0 ? QStringLiteral("0") : QStringLiteral("4"));
            insert.Execute();
        }
        db->CommitTrans();
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
};

TEST_F(PostedLineReading, HandsOverEveryPostedLineInOrder) {
    PreparedStatement expected(*db, QStringLiteral("Select KNO,TT,F,My,Nu,bz,T,CER,RN,CER='' "
                                                   "From P0 Where Mk = '4'"));
    int lines = 0;
    int batches = 0;
    {
        PostedLineReader reader(*db);
        while (const PostedLineReader::Batch* batch = reader.Next()) {
            ++batches;
            for (const PostedLine& line : batch->lines) {
                ASSERT_TRUE(expected.Step()) << "line " << lines;
                SCOPED_TRACE(lines);
                const auto text = [&](int column, PostedLine::Text at, bool null) {
                    EXPECT_EQ(null, expected.IsNull(column)) << column;
                    EXPECT_EQ(batch->Text(at), expected.GetUtf8(column)) << column;
                };
                text(0, line.code, line.codeNull);
                text(1, line.month, line.monthNull);
                text(5, line.flag, line.flagNull);
                text(6, line.date, line.dateNull);
                text(7, line.number, line.numberNull);
                const auto number = [&](int column, double value, bool null) {
                    EXPECT_EQ(null, expected.IsNull(column)) << column;
                    EXPECT_EQ(value, expected.GetDouble(column)) << column;
                };
                number(2, line.side, line.sideNull);
                number(3, line.amount, line.amountNull);
                number(4, line.quantity, line.quantityNull);
                number(8, line.rn, line.rnNull);
                EXPECT_EQ(line.SideLong(), expected.GetLong(2));
                EXPECT_EQ(line.Blank(), expected.IsNull(9) ? -1 : expected.GetLong(9));
                ++lines;
            }
        }
    }
    EXPECT_FALSE(expected.Step()) << "lines left unread";
    EXPECT_GT(lines, kLines / 2);
    EXPECT_GT(batches, 4);
}

// The reader numbers each line's code and kind in the order first seen and tells where a
// voucher row continues the last voucher row: NULLs apart from blanks, trailing blanks as the
// texts are read, opening and unposted rows in between leaving the voucher open.
TEST_F(PostedLineReading, NumbersCodesAndKindsAndTellsWhereAVoucherGoesOn) {
    db->Execute(QStringLiteral("Delete From P0"));
    struct Case {
        const char* code;  // null: NULL
        const char* month;
        double side;
        const char* flag;
        const char* date;
        const char* number;
        const char* mk;
        int account, kind;
        bool sameVoucher;
    };
    const Case cases[] = {
        {"1001", "01", 1, "1", "20070101", "001", "4", 0, 0, false},
        {"1002", "01", -1, "1", "20070101", "001", "4", 1, 1, true},
        {"1001 ", "01", -1, "1", "20070101", "001 ", "4", 0, 1, true},
        {"1002", "01", -1, "1", "20070101", "001", "0", -1, -1, false},  // not posted
        {"1002", "01", -1, "1", "20070101", "", "4", 1, 2, false},       // an opening row
        {"1003", "01", -1, "1", "20070101", "001", "4", 2, 1, true},
        {nullptr, "01", -1, "2", "20070101", "002", "4", 3, 3, false},
        {"", "01", -1, nullptr, "20070101", "002", "4", 4, 4, true},
        {"1001", nullptr, -1, "2", "20070101", "002", "4", 0, 5, false},  // a NULL month
        {"1001", "01", -1, "2", "20070101", "002", "4", 0, 3, true},
        {"1001", "02", 1, "1", "20070101", "002", "4", 0, 6, false},
        {"1001", "02", 1.5, "1", "20070101", "002", "4", 0, 7, true},
    };
    PreparedStatement insert(
        *db, QStringLiteral("Insert Into P0(KNO,TT,F,BZ,T,CER,MK,MY) Values(?,?,?,?,?,?,?,1)"));
    for (const Case& c : cases) {
        int column = 0;
        for (const char* text : {c.code, c.month}) {
            ++column;
            text ? insert.BindText(column, QString::fromUtf8(text)) : insert.BindNull(column);
        }
        insert.BindDouble(3, c.side);
        c.flag ? insert.BindText(4, QString::fromUtf8(c.flag)) : insert.BindNull(4);
        insert.BindText(5, QString::fromUtf8(c.date));
        insert.BindText(6, QString::fromUtf8(c.number));
        insert.BindText(7, QString::fromUtf8(c.mk));
        insert.Execute();
    }
    std::vector<const Case*> posted;
    for (const Case& c : cases)
        if (c.account >= 0) posted.push_back(&c);
    size_t at = 0;
    PostedLineReader reader(*db);
    while (const PostedLineReader::Batch* batch = reader.Next()) {
        for (const PostedLine& line : batch->lines) {
            ASSERT_LT(at, posted.size());
            SCOPED_TRACE(at);
            EXPECT_EQ(line.account, posted[at]->account);
            EXPECT_EQ(line.kind, posted[at]->kind);
            EXPECT_EQ(line.sameVoucher, posted[at]->sameVoucher);
            ++at;
        }
    }
    EXPECT_EQ(at, posted.size());
}

TEST_F(PostedLineReading, ADroppedReaderStopsAndLeavesTheConnection) {
    {
        PostedLineReader reader(*db);
        ASSERT_NE(reader.Next(), nullptr);
    }
    PreparedStatement count(*db, QStringLiteral("Select Count(*) From P0"));
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.GetLong(0), kLines);
}

TEST_F(PostedLineReading, AnErrorOfTheReadingReachesTheCaller) {
    // The table's pages past the first quarter of the file are overwritten: the reading fails
    // part of the way through.
    db.reset();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    file.seek(size / 4);
    file.write(QByteArray(int(size / 2), '\xff'));
    file.close();
    db = Database::Open(path);
    int batches = 0;
    const auto readAll = [&] {
        PostedLineReader reader(*db);
        while (reader.Next()) ++batches;
    };
    EXPECT_THROW(readAll(), platform::db::DbException);
    EXPECT_GT(batches, 0) << "the lines read before the damage come first";
}

}  // namespace
