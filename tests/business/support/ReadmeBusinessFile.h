#pragma once
// The business data file as a reader of the README makes it: its tables and columns are read from
// the README's table of the file itself (the lines between "**The file.**" and the road, each
// "| `name` | `column` TYPE, ... | holds |", "`NT0` … `NT9` TYPE" standing for the ten columns
// between), so that the tests and the README cannot part; and rows are written as the other
// program writes them, every column of the table present.
//
//   auto tables = readme_file::Tables();
//   auto file = platform::db::Database::Create(path);
//   readme_file::CreateTables(*file, tables);
//   readme_file::Insert(*file, tables, "CH", {{"KNO", "1"}, {"NA", "钢材"}, {"ISGOODS", "1"}});

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/SqlText.h"

namespace readme_file {

// A table's columns in order, each with its type ("CHAR(14)", "LONG", "DOUBLE").
using Columns = std::vector<std::pair<QString, QString>>;
using TableMap = std::map<QString, Columns>;

// The column and the last column of a run ("NT0", "NT9"): the names between, their number counted
// up; the one name when `last` is empty or names no run of the same stem.
inline QStringList ColumnRun(const QString& first, const QString& last) {
    static const QRegularExpression numbered(QStringLiteral("^(\\D*)(\\d+)$"));
    const QRegularExpressionMatch from = numbered.match(first), to = numbered.match(last);
    if (last.isEmpty() || !from.hasMatch() || !to.hasMatch() || from.captured(1) != to.captured(1))
        return {first};
    QStringList names;
    for (int i = from.captured(2).toInt(); i <= to.captured(2).toInt(); ++i)
        names << from.captured(1) + QString::number(i);
    return names;
}

// The tables of the README's table of the business data file, by name.
inline TableMap Tables() {
    QFile readme(QStringLiteral(KAVO_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text)) << "no README.md";
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("**The file.**"));
    const qsizetype to = text.indexOf(QStringLiteral("**The road**"), from);
    EXPECT_TRUE(from >= 0 && to > from) << "the README describes no business data file";
    static const QRegularExpression column(
        QStringLiteral("`(\\w+)`(?: … `(\\w+)`)? (CHAR\\(\\d+\\)|LONG|DOUBLE)"));
    TableMap tables;
    for (const QString& line : text.mid(from, to - from).split(u'\n')) {
        const QStringList cells = line.split(u'|');
        if (cells.size() < 5 || !cells[1].trimmed().startsWith(u'`')) continue;
        Columns columns;
        for (auto found = column.globalMatch(cells[2]); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            for (const QString& name : ColumnRun(match.captured(1), match.captured(2)))
                columns.emplace_back(name, match.captured(3));
        }
        if (!columns.empty()) tables[cells[1].trimmed().remove(u'`')] = columns;
    }
    return tables;
}

// Creates every table with its columns and their types.
inline void CreateTables(platform::db::Database& file, const TableMap& tables) {
    for (const auto& [table, columns] : tables) {
        QStringList definitions;
        for (const auto& [name, type] : columns) definitions << name + u' ' + type;
        file.Execute(QStringLiteral("CREATE TABLE %1(%2)").arg(table, definitions.join(u',')));
    }
}

// One row as the other program writes it: the values given by column, every other column of the
// table empty (a text) or 0 (a number). A table or column the README does not give fails the test.
using Values = std::vector<std::pair<const char*, QString>>;

inline void Insert(platform::db::Database& file, const TableMap& tables, const QString& table,
                   const Values& values) {
    const auto found = tables.find(table);
    ASSERT_NE(found, tables.end()) << "the README gives no table " << table.toStdString();
    for (const auto& [name, value] : values) {
        bool given = false;
        for (const auto& [column, type] : found->second) given = given || column == name;
        EXPECT_TRUE(given) << "the README gives " << table.toStdString() << " no column " << name;
    }
    QStringList names, texts;
    for (const auto& [column, type] : found->second) {
        QString value;
        for (const auto& [name, given] : values)
            if (column == QLatin1String(name)) value = given;
        const bool isText = type.startsWith(QStringLiteral("CHAR"));
        names << column;
        texts << (isText ? u'\'' + platform::db::QuoteText(value) + u'\''
                         : (value.isEmpty() ? QStringLiteral("0") : value));
    }
    file.Execute(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                     .arg(table, names.join(u','), texts.join(u',')));
}

}  // namespace readme_file
