/*
 * Reduces each row's text to what an archive can hold, then reports for each table the rows found
 * on one side only. The order of rows is not compared.
 */
#include "tests/app/scenario/RestoredRows.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

QString Restorable(QString row) {
    static const QRegularExpression trailingBlanks(QStringLiteral(" +(?=\\||$)"));
    static const QRegularExpression absent(
        QStringLiteral("=(null|t|i0|d0000000000000000)(?=\\||$)"));
    // Blanks go first, so that a text of blanks alone is already empty when the second pattern
    // runs: "a=t  |b=i0" becomes "a=t|b=i0", then "a=absent|b=absent".
    return row.replace(trailingBlanks, QString()).replace(absent, QStringLiteral("=absent"));
}

QStringList Restorable(const DatabaseRows& rows, const QString& table) {
    QStringList texts;
    if (rows.count(table))
        for (const QString& row : rows.at(table)) texts << Restorable(row);
    return texts;
}

}  // namespace

void ExpectRestoredRows(const DatabaseRows& restored, const DatabaseRows& backedUp) {
    QStringList tables;
    for (const auto& [table, rows] : restored) tables << table;
    for (const auto& [table, rows] : backedUp)
        if (!restored.count(table)) tables << table;
    for (const QString& table : tables) {
        const QStringList now = Restorable(restored, table);
        const QStringList then = Restorable(backedUp, table);
        QStringList lost, added;
        for (const QString& row : then)
            if (!now.contains(row)) lost << row;
        for (const QString& row : now)
            if (!then.contains(row)) added << row;
        // The sizes catch what the two lists cannot: a row held twice before and once now leaves
        // both lists empty, yet 2 and 1 differ.
        EXPECT_TRUE(lost.isEmpty() && added.isEmpty() && now.size() == then.size())
            << table.toStdString() << "\nlost:\n"
            << lost.join(u'\n').toStdString() << "\nadded:\n"
            << added.join(u'\n').toStdString();
    }
}
