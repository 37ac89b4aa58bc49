/*
 * Builds a repeatable ledger year for 2007 as benchmark input. One function creates the file with
 * its tables and passes it to the other, which writes the account tree, then one opening line for
 * each lowest-level account, then vouchers month by month until the wanted number of lines is
 * reached. The random values come from one generator with a fixed seed, so adding, dropping or
 * moving a draw shifts the values drawn after it.
 */
#include "bench/books/BooksYear.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/months/BusinessMonths.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace BooksYear {
QString Top(int i) {
    return QString::number(1001 + i);
}
// Indexes count from 0 and codes from 1, so Child(0, 9) is 1001-10. The fixed two digits keep the
// text order of the codes equal to their number order.
QString Child(int i, int c) {
    return Top(i) + QStringLiteral("-%1").arg(c + 1, 2, 10, QChar('0'));
}
QString Leaf(int i, int c, int g) {
    return Child(i, c) + QStringLiteral("-%1").arg(g + 1, 2, 10, QChar('0'));
}
}  // namespace BooksYear

using namespace BooksYear;

// The chart, the opening rows and `total` posted lines in vouchers of 2 to 16 lines.
void FillBooksYear(Database& db, int total) {
    platform::db::Transaction transaction(db);
    PreparedStatement account(db, QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,"
                                                 "DLW,K0,K1,DW) Values(?,?,?,'0','0','','0',0,0,"
                                                 "'','','')"));
    // Ends with 100 * 10 * 2 = 2,000 codes in code order; the opening rows and the random choice
    // of an account both read it.
    QStringList leaves;
    for (int i = 0; i < 100; ++i) {
        const auto add = [&](const QString& code, int level) {
            account.BindText(1, code);
            account.BindText(2, QStringLiteral("科目") + code);
            account.BindLong(3, level);
            account.Execute();
        };
        add(Top(i), 1);
        for (int c = 0; c < 10; ++c) {
            add(Child(i, c), 2);
            for (int g = 0; g < 2; ++g) {
                add(Leaf(i, c, g), 3);
                leaves << Leaf(i, c, g);
            }
        }
    }
    PreparedStatement header(db, QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
                                                "Values(?,?,?,'102','103',1,'0','4','0')"));
    PreparedStatement line(db,
                           QStringLiteral("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,OPNO,LY,bz,F,"
                                          "MY,NU) Values(?,?,?,'4',?,?,?,'102','0','0',?,?,0)"));
    std::mt19937 random(2007);
    std::uniform_int_distribution<int> cents(1, 10000000);
    // Rounded up, so that twelve months can hold the total. 1,000,000 lines give 83,334 a month
    // and an upper bound of 2 * 83,334 / 9000 - 2 = 16 lines a voucher; 2,000,000 give 166,667 and
    // 35.
    const int perMonth = (total + 11) / 12;
    // A month holds at most 9,999 vouchers (four-digit numbers): beyond about a million lines a
    // year the vouchers grow, 9,000 of them a month on average.
    std::uniform_int_distribution<int> lineCount(2, std::max(16, 2 * perMonth / 9000 - 2));
    std::uniform_int_distribution<int> leafIndex(0, int(leaves.size()) - 1);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto putLine = [&](const QString& date, const QString& month, const QString& cer, int rn,
                             const QString& code, int f, double amount) {
        line.BindText(1, date);
        line.BindText(2, month);
        line.BindText(3, cer);
        line.BindLong(4, rn);
        line.BindText(
            5, cer.isEmpty() ? QStringLiteral("上年结转") : QStringLiteral("摘要 %1").arg(rn));
        line.BindText(6, code);
        line.BindLong(7, f);
        line.BindDouble(8, amount);
        line.Execute();
    };
    // The empty voucher number sets the opening rows apart from voucher lines: the book queries
    // test CER for it.
    for (const QString& code : leaves)
        putLine(QStringLiteral("20070101"), QStringLiteral("01"), QString(), 1, code,
                unit(random) < 0.5 ? 1 : -1, cents(random) / 100.0);
    int written = 0;
    for (int month = 1; month <= 12 && written < total; ++month) {
        const QString tt = QStringLiteral("%1").arg(month, 2, 10, QChar('0'));
        int inMonth = 0;
        // The limit is tested before each voucher, so the last one may run past perMonth. Later
        // months then have less left to write, and `written` ends the year at exactly `total`.
        for (int number = 1; inMonth < perMonth && written < total; ++number) {
            if (number > 9999) {
                std::fprintf(stderr, "month %d is full\n", month);
                std::exit(1);
            }
            const QString cer = QStringLiteral("%1").arg(number, 4, 10, QChar('0'));
            // The day stays within 1 to 28, which February has too. It cycles with the number:
            // voucher 27 falls on day 28, voucher 28 on day 01.
            const QString date =
                QStringLiteral("2007%1%2").arg(tt).arg(1 + number % 28, 2, 10, QChar('0'));
            header.BindText(1, date);
            header.BindText(2, tt);
            header.BindText(3, cer);
            header.Execute();
            // The last voucher of the file is cut to the lines still missing, which can leave it a
            // single line.
            const int n = std::min(lineCount(random), total - written);
            double debit = 0;
            for (int k = 0; k < n; ++k) {
                // The remaining 92% are spread over all leaves, the busiest one among them.
                const QString code = unit(random) < 0.08 ? Busiest() : leaves[leafIndex(random)];
                // The lines before the last are debits and the last credits their sum, rounded to
                // cents because adding doubles drifts. A single line is written as a debit, since
                // the sum to credit would still be 0.
                if (k + 1 < n || n == 1) {
                    const double amount = cents(random) / 100.0;
                    debit += amount;
                    putLine(date, tt, cer, k + 1, code, 1, amount);
                } else {
                    putLine(date, tt, cer, k + 1, code, -1, std::round(debit * 100) / 100);
                }
            }
            written += n;
            inMonth += n;
        }
    }
    transaction.Commit();
}

std::unique_ptr<Database> CreateBooksYear(const QString& path, int total) {
    auto db = Database::Create(path);
    // FillBooksYear only inserts rows, so the tables have to exist before it runs. The detail
    // book's month query reads this one.
    db->Execute(QStringLiteral(
        "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))"));
    CreateLedgerTables(*db);
    InsertDefaultBusinessMonths(*db, 2007);
    FillBooksYear(*db, total);
    return db;
}
