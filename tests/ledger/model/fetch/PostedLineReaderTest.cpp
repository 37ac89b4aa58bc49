// The posted lines a calculation run sums are read on a thread of their own and handed over in
// batches: every posted line comes, once, in the table's order, each column as the database
// gives it (NULLs, blanks, numbers read as texts, a side that is no whole number); a reader
// dropped early stops; an error of the reading reaches the caller. A table read in parts side by
// side sums up to what one reading gives.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <memory_resource>
#include <tuple>
#include <vector>

#include "ledger/fetch/PostedLineParts.h"
#include "ledger/fetch/PostedLineReader.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/PreparedStatement.h"
#include "tests/support/OtherProgram.h"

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
    // The lines to expect come through a connection of their own: the reader's belongs to its
    // thread until the reading ends.
    const std::unique_ptr<Database> other = Database::Open(path);
    PreparedStatement expected(*other, QStringLiteral("Select KNO,TT,F,My,Nu,bz,T,CER,RN,CER='' "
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

// Over many more kinds than the reader keeps at hand, coming back again and again in another
// order, every line's account and kind are the numbers their first sight gave them.
TEST_F(PostedLineReading, EveryLineTakesTheNumbersItsFirstSightGave) {
    std::map<std::tuple<bool, QByteArray>, int> accounts;
    using Kind = std::tuple<bool, QByteArray, int, bool, std::uint64_t, bool, QByteArray>;
    std::map<Kind, int> kinds;
    int lines = 0;
    PostedLineReader reader(*db);
    while (const PostedLineReader::Batch* batch = reader.Next()) {
        for (const PostedLine& line : batch->lines) {
            SCOPED_TRACE(lines++);
            const auto account =
                std::make_tuple(line.codeNull, batch->Text(line.code).toByteArray());
            EXPECT_EQ(line.account,
                      accounts.try_emplace(account, int(accounts.size())).first->second);
            const Kind kind{line.monthNull,
                            batch->Text(line.month).toByteArray(),
                            line.Blank(),
                            line.sideNull,
                            std::bit_cast<std::uint64_t>(line.side),
                            line.flagNull,
                            batch->Text(line.flag).toByteArray()};
            EXPECT_EQ(line.kind, kinds.try_emplace(kind, int(kinds.size())).first->second);
        }
    }
    EXPECT_GT(kinds.size(), 100u);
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

// Vouchers of one to six lines, their lines' numbers now and then descending, and numbers used
// again in the same month and day far apart: parts cut through vouchers, and a voucher's lines
// come from several parts.
void AddVouchers(Database& db) {
    PreparedStatement insert(db, QStringLiteral("Insert Into P0(KNO,TT,F,MY,NU,BZ,T,CER,RN,MK)"
                                                " Values(?,?,?,?,?,?,'20070315',?,?,'4')"));
    db.BeginTrans();
    for (int voucher = 0; voucher < 6000; ++voucher) {
        const int lines = 1 + voucher % 6;
        for (int line = 0; line < lines; ++line) {
            insert.BindText(1, QStringLiteral("%1").arg((voucher + line * 7) % 97));
            insert.BindText(2,
                            QStringLiteral("%1").arg(voucher / 500 % 12 + 1, 2, 10, QChar(u'0')));
            insert.BindDouble(3, line % 2 ? -1 : 1);
            insert.BindDouble(4, voucher * 0.37 + line);
            insert.BindDouble(5, line);
            insert.BindText(6, QStringLiteral("%1").arg(line % 3));
            insert.BindText(7, QStringLiteral("%1").arg(voucher % 1000, 4, 10, QChar(u'0')));
            insert.BindDouble(8, voucher % 5 == 0 ? lines - line : line + 1);
            insert.Execute();
        }
    }
    db.CommitTrans();
}

// What a reading summed, to compare: every account's groups and the vouchers between some
// accounts.
struct Read {
    std::vector<PostedAccount> accounts;
    int kinds = 0, plainKinds = 0;
    std::vector<std::pmr::vector<VoucherTransfer>> transfers;
};

Read Sum(PostedLineSums sums) {
    Read read;
    std::pmr::memory_resource& heap = *std::pmr::new_delete_resource();
    read.accounts = sums.Accounts(heap);
    read.kinds = sums.Kinds();
    read.plainKinds = sums.PlainKinds();
    const std::unique_ptr<PostedVouchers> vouchers = sums.TakeVouchers();
    const std::vector<std::pair<std::vector<const char*>, std::vector<const char*>>> pairs = {
        {{"1", "2", "3"}, {"5", "6"}}, {{"1001-01"}, {"4"}}, {{"9*"}, {"1*"}}};
    for (const auto& [a, b] : pairs) {
        CCodeSelection from(QStringLiteral("-")), to(QStringLiteral("-"));
        for (const char* code : a) from.Add(QString::fromUtf8(code));
        for (const char* code : b) to.Add(QString::fromUtf8(code));
        for (const char* digits : {"", "12"})
            read.transfers.push_back(vouchers->Between(from, to, QString::fromUtf8(digits), heap));
    }
    return read;
}

void ExpectSame(const Read& whole, const Read& parts) {
    // The parts' sums are added up in another order than one reading's: the last bits may
    // differ.
    const auto near = [](double a, double b) {
        return std::abs(a - b) <= 1e-9 * (1 + std::abs(a));
    };
    ASSERT_EQ(whole.accounts.size(), parts.accounts.size());
    EXPECT_EQ(whole.kinds, parts.kinds);
    EXPECT_EQ(whole.plainKinds, parts.plainKinds);
    for (size_t i = 0; i < whole.accounts.size(); ++i) {
        const PostedAccount& a = whole.accounts[i];
        const PostedAccount& b = parts.accounts[i];
        SCOPED_TRACE(a.code.toStdString());
        EXPECT_EQ(a.code, b.code);
        EXPECT_EQ(a.codeNull, b.codeNull);
        ASSERT_EQ(a.groups.size(), b.groups.size());
        for (size_t g = 0; g < a.groups.size(); ++g) {
            const PostedGroup& x = a.groups[g];
            const PostedGroup& y = b.groups[g];
            EXPECT_EQ(std::tie(x.month, x.monthNull, x.flag, x.flagNull, x.blank, x.kind,
                               x.plainKind, x.sideNull),
                      std::tie(y.month, y.monthNull, y.flag, y.flagNull, y.blank, y.kind,
                               y.plainKind, y.sideNull));
            EXPECT_EQ(x.side, y.side);
            EXPECT_TRUE(near(x.amount, y.amount) && near(x.quantity, y.quantity) &&
                        near(x.signedAmount, y.signedAmount) &&
                        near(x.signedQuantity, y.signedQuantity))
                << x.amount << " " << y.amount;
        }
    }
    ASSERT_EQ(whole.transfers.size(), parts.transfers.size());
    for (size_t t = 0; t < whole.transfers.size(); ++t) {
        ASSERT_EQ(whole.transfers[t].size(), parts.transfers[t].size()) << t;
        for (size_t v = 0; v < whole.transfers[t].size(); ++v) {
            const VoucherTransfer& x = whole.transfers[t][v];
            const VoucherTransfer& y = parts.transfers[t][v];
            EXPECT_EQ(std::tie(x.month, x.monthNull, x.splits),
                      std::tie(y.month, y.monthNull, y.splits));
            EXPECT_TRUE(near(x.amount, y.amount)) << t << " " << v;
        }
    }
}

TEST_F(PostedLineReading, PartsSideBySideSumUpToWhatOneReadingGives) {
    AddVouchers(*db);
    const Read whole = Sum(ReadPostedLines(*db, 1));
    EXPECT_GT(whole.transfers[0].size(), 100u);
    for (const int parts : {2, 3, 8}) {
        SCOPED_TRACE(parts);
        ExpectSame(whole, Sum(ReadPostedLines(*db, parts)));
    }
    // A connection that cannot open the file leaves its part to the caller's connection.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved")));
    ExpectSame(whole, Sum(ReadPostedLines(*db, 3)));
}

// A NULL account code and an empty one are two accounts to one reading; read in parts they stay
// two when one part ends with the one and the next begins with the other. The codes alternate,
// so that neighbouring parts hold different ones wherever the table is cut.
TEST_F(PostedLineReading, ANullAndAnEmptyCodeInNeighbouringPartsStayApart) {
    for (const bool nullFirst : {true, false}) {
        SCOPED_TRACE(nullFirst ? "NULL first" : "empty first");
        db->Execute(QStringLiteral("Delete From P0"));
        PreparedStatement insert(*db,
                                 QStringLiteral("Insert Into P0(KNO,TT,F,MY,BZ,T,CER,RN,MK) "
                                                "Values(?,'03',1,?,'0','20070315','0001',?,'4')"));
        for (int line = 0; line < 8; ++line) {
            if ((line % 2 == 0) == nullFirst)
                insert.BindNull(1);
            else
                insert.BindText(1, QString());
            insert.BindDouble(2, line % 2 ? 10 : 1);
            insert.BindDouble(3, line + 1);
            insert.Execute();
        }
        const Read whole = Sum(ReadPostedLines(*db, 1));
        ASSERT_EQ(whole.accounts.size(), 2u);
        EXPECT_EQ(whole.accounts[0].codeNull, nullFirst);
        EXPECT_EQ(whole.accounts[1].codeNull, !nullFirst);
        ASSERT_EQ(whole.accounts[0].groups.size(), 1u);
        EXPECT_EQ(whole.accounts[0].groups[0].amount, 4);
        for (const int parts : {2, 4, 8}) {
            SCOPED_TRACE(parts);
            ExpectSame(whole, Sum(ReadPostedLines(*db, parts)));
        }
    }
}

// Rowids anywhere in the range of a long long, far apart or side by side at either end: the
// parts' bounds are worked out without overflowing, and every line is summed once.
TEST_F(PostedLineReading, PartsOfRowidsAtTheEndsOfTheirRangeSumEveryLineOnce) {
    constexpr long long kLowest = std::numeric_limits<long long>::min();
    constexpr long long kHighest = std::numeric_limits<long long>::max();
    const std::vector<std::vector<long long>> cases = {
        {1, 6000000000000000000LL},          {kLowest, kHighest},
        {kLowest, -1, 0, 1, kHighest},       {kHighest - 2, kHighest - 1, kHighest},
        {kLowest, kLowest + 1, kLowest + 2}, {kLowest + 5, 4611686018427387904LL, kHighest - 7},
    };
    for (const std::vector<long long>& rowids : cases) {
        SCOPED_TRACE(::testing::PrintToString(rowids));
        db->Execute(QStringLiteral("Delete From P0"));
        for (size_t i = 0; i < rowids.size(); ++i)
            db->Execute(QStringLiteral("Insert Into P0(rowid,KNO,TT,F,MY,BZ,T,CER,RN,MK) "
                                       "Values(%1,'1001','03',1,%2,'0','20070315','0001',%3,'4')")
                            .arg(rowids[i])
                            .arg(1 << i)
                            .arg(i + 1));
        const Read whole = Sum(ReadPostedLines(*db, 1));
        ASSERT_EQ(whole.accounts.size(), 1u);
        ASSERT_EQ(whole.accounts[0].groups.size(), 1u);
        EXPECT_EQ(whole.accounts[0].groups[0].amount, (1 << rowids.size()) - 1);
        for (const int parts : {2, 3, 8}) {
            SCOPED_TRACE(parts);
            ExpectSame(whole, Sum(ReadPostedLines(*db, parts)));
        }
    }
}

// Another program commits after the caller's connection began its read: the parts read what
// that connection reads. In the rollback-journal mode the commit waits for the read; in WAL mode
// (which another program may switch the file to) it goes through, and the table is read through
// the caller's connection alone.
TEST_F(PostedLineReading, PartsReadTheStateTheCallersConnectionReads) {
    AddVouchers(*db);
    const Read whole = Sum(ReadPostedLines(*db, 1));
    OtherProgram other(path);
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "rollback journal");
        if (wal) {
            ASSERT_TRUE(other.Run("PRAGMA journal_mode=WAL"));
        }
        // The caller's connection holds a read, as a calculation run holds one.
        PreparedStatement held(*db, QStringLiteral("Select Count(*) From P0"));
        ASSERT_TRUE(held.Step());
        EXPECT_EQ(other.Execute("Update P0 Set MY=MY+1000"), wal ? SQLITE_OK : SQLITE_BUSY);
        ExpectSame(whole, Sum(ReadPostedLines(*db, 3)));
        if (wal) {
            ASSERT_TRUE(other.Run("Update P0 Set MY=MY-1000"));
        }
    }
}

TEST_F(PostedLineReading, WhatTheConnectionHasNotCommittedIsSummedToo) {
    db->BeginTrans();
    db->Execute(
        QStringLiteral("Insert Into P0(KNO,TT,F,MY,T,CER,RN,MK) "
                       "Values('9999','12',1,5,'20071231','0001',1,'4')"));
    const Read read = Sum(ReadPostedLines(*db, 3));
    db->Rollback();
    const auto found = std::find_if(read.accounts.begin(), read.accounts.end(),
                                    [](const auto& account) { return account.code == "9999"; });
    ASSERT_NE(found, read.accounts.end());
    ASSERT_EQ(found->groups.size(), 1u);
    EXPECT_EQ(found->groups[0].amount, 5);
}

}  // namespace
