/*
 * Fills the posted-lines table with a repeatable random year: one opening row per leaf account,
 * then balanced vouchers month by month until the total is reached. One generator feeds every draw
 * in turn, so adding, dropping or reordering a draw changes all lines after it. The standard
 * leaves the distributions' algorithm open, so another standard library may give other lines.
 */
#include "bench/ledger/PostedLines.h"

#include <algorithm>
#include <random>

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::PreparedStatement;

void FillPostedLines(platform::db::Database& db, int total, const PostedChart& chart) {
    std::mt19937 random(2007);
    std::uniform_int_distribution<int> lineCount(2, 5);
    std::uniform_int_distribution<int> parent(0, chart.parents - 1);
    std::uniform_int_distribution<int> child(1, chart.children);
    std::uniform_int_distribution<int> cents(1, 1000000);
    platform::db::Transaction transaction(db);
    PreparedStatement insert(db, QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,"
                                                "OPNO,LY,bz) Values(?,?,?,'',?,?,?,?,'4',?,"
                                                "'101','0',?)"));
    // Depends on the parent's index, so an account has quantities on all its lines or on none.
    const auto quantity = [&](int p, double amount) { return p % 5 ? 0.0 : amount / 10; };
    // Opening rows first.
    for (int p = 0; p < chart.parents; ++p)
        for (int c = 1; c <= chart.children; ++c) {
            const double amount = cents(random) / 100.0;
            insert.BindText(1, QStringLiteral("20070101"));
            insert.BindText(2, QString());
            insert.BindLong(3, 0);
            insert.BindText(4, chart.Leaf(p, c));
            insert.BindLong(5, p % 2 ? -1 : 1);
            insert.BindDouble(6, amount);
            insert.BindDouble(7, quantity(p, amount));
            insert.BindText(8, QStringLiteral("01"));
            insert.BindText(9, QStringLiteral("0"));
            insert.Execute();
        }
    // Opening rows count towards the total and towards January's share, and are written even if
    // the total is smaller.
    int lines = chart.parents * chart.children;
    // For 1,000,000 lines this is 83,334, so February starts once that many lines exist.
    const int perMonth = total / 12 + 1;
    int voucher = 0;
    int month = 1;
    while (lines < total) {
        // The last voucher is cut to the lines left but keeps two sides: with one line left it
        // still writes two, ending one over the total.
        const int count = std::min(lineCount(random), std::max(2, total - lines));
        if (lines >= perMonth * month && month < 12) {
            ++month;
            voucher = 0;
        }
        ++voucher;
        const QString tt = QString::number(month).rightJustified(2, u'0');
        // Numbers have four digits: past 9999 a month's vouchers go on at the next day.
        const QString day = QString::number(15 + voucher / 10000);
        const QString number = QString::number(voucher % 10000).rightJustified(4, u'0');
        // One line against several, as most vouchers are: "tl" can always split them.
        const int many = random() % 2 ? 1 : -1;
        double sum = 0;
        for (int rn = 1; rn <= count; ++rn) {
            double amount = cents(random) / 100.0;
            int side = many;
            // The last line balances the others: 10.00 and 5.50 on one side are met by 15.50 on
            // the other.
            if (rn == count) {
                amount = sum;
                side = -many;
            }
            sum += amount;
            const int p = parent(random);
            insert.BindText(1, QStringLiteral("2007") + tt + day);
            insert.BindText(2, number);
            insert.BindLong(3, rn);
            insert.BindText(4, chart.Leaf(p, child(random)));
            insert.BindLong(5, side);
            insert.BindDouble(6, amount);
            insert.BindDouble(7, quantity(p, amount));
            insert.BindText(8, tt);
            insert.BindText(9, QString::number(voucher % 3));
            insert.Execute();
        }
        lines += count;
    }
    transaction.Commit();
}
