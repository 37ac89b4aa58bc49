// The where, order and set clauses that every catalogue operation builds its SQL from.

#include <QStringList>

#include "core/catalog/CatalogSql.h"
#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvData.h"
#include "platform/db/SqlText.h"

// One condition per key column, joined by And; only the code column varies with the mode. The
// result is empty when no condition arises, as for a subtree of the empty code with no other key,
// and DeleteRows relies on that to skip the statement.
QString CQvData::GetWhereClause(const TableDescription& table, int mode) const {
    const TableLayoutInfo& layout = table.m_layout;
    const QString& separator = table.m_separator;
    QStringList parts;
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        if (!table.m_keyFlags[i]) continue;
        const QString name = table.NameOf(i);
        if (layout.IsLongColumn(i)) {
            parts << name + '=' + QString::number(m_longValues[i]);
            continue;
        }
        if (layout.IsDoubleColumn(i)) {
            parts << name + '=' +
                         platform::db::FormatDouble(m_doubleValues[i - layout.m_longCount]);
            continue;
        }
        const int k = i - layout.FirstTextColumn();
        const QString value = m_textValues.GetAt(k);
        // Text keys beside the code stay fixed in every mode, so a subtree or child list never
        // leaves the part of the table they select.
        if (k != layout.m_codeIndex || (mode != kWhereSubtree && mode != kWhereChildren)) {
            parts << name + '=' + SqlTextLiteral(value);
        } else if (mode == kWhereSubtree) {
            // An empty code stands for the whole catalogue.
            if (!value.isEmpty()) {
                parts << CodeAndDescendants(name, value, separator).Inline();
            }
        } else if (value.isEmpty()) {
            // The top level: by the level column, or (without one) the codes without separator.
            if (layout.HasLevel()) {
                parts << table.LevelName() + "=1";
            } else {
                // With the separator - the pattern is *-*, which drops 1001-1 and keeps 1001.
                parts << SqlCondition{name + " Not Like ?", {u'*' + LikeLiteral(separator) + u'*'}}
                             .Inline();
            }
        } else {
            const SqlCondition below = DescendantsOf(name, value, separator);
            if (layout.HasLevel()) {
                // The level narrows all descendants to direct children: 1001-1 is on level 2, so
                // only rows on level 3 are taken.
                parts << below.Inline() + " And  " + table.LevelName() + '=' +
                             QString::number(table.LevelOf(value) + 1);
            } else {
                // Below the code, but not below one of its children.
                const QString grandchildren = below.values[0] + LikeLiteral(separator) + u'*';
                // For 1001 the first pattern 1001-* is extended to 1001-*-*, so 1001-1 stays and
                // 1001-1-2 is left out.
                parts << below.Inline() + " And " +
                             SqlCondition{name + " Not Like ?", {grandchildren}}.Inline();
            }
        }
    }
    return parts.isEmpty() ? QString() : "Where " + parts.join(" And ");
}

QString CQvData::GetOrderByClause(const TableDescription& table, int mode) const {
    const TableLayoutInfo& layout = table.m_layout;
    if (mode == kWhereKey || !layout.HasCode()) return {};
    const QString name = table.CodeName();
    const QString& separator = table.m_separator;
    // Sorting by the code's text is enough for a subtree; without a separator there is no segment
    // to cut out.
    if (mode != kWhereChildren || separator.isEmpty()) return "Order By " + name;

    // Children sort by the number of their own segment: 1001-2, 1001-9, 1001-10.
    const QString code = CodeOf(table);
    // Mid counts from 1. For code 1001 and separator - the start is 4 + 1 + 1 = 6, so 1001-10
    // yields 10.
    const int start = code.isEmpty() ? 1 : SqlCharCount(code) + SqlCharCount(separator) + 1;
    const QString segment = "Mid(" + name + ',' + QString::number(start) + ')';
    const QString end = "Instr(1," + segment + ",'" + platform::db::QuoteText(separator) + "',0)";
    // Instr gives 0 when no further separator follows; 1000 then stands in, so that the length
    // less one is 999 and not -1, which Mid would reject.
    const QString length = "iif(" + end + ">0," + end + ",1000)";
    return "Order By Val(Rtrim(Mid(" + segment + ",1," + length + "-1)))";
}

// Works on all rows of the source's where clause at once, so descendants get expressions over
// their own code and level, not fixed values. It also resets this record's level from its code.
QString CQvData::BuildSetClause(const CQvData& source, const TableDescription& table) {
    const TableLayoutInfo& layout = table.m_layout;
    SetLevelFromCode(table);
    const QString code = CodeOf(table);
    const QString sourceCode = source.CodeOf(table);
    QStringList parts;
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        const QString name = table.NameOf(i);
        // Tested before the key flags, so the level moves even when it is no key column. Moving
        // 1001-1 to 2001 shifts by 1 - 2 = -1, and the parentheses keep the negative number valid
        // after the plus sign.
        if (layout.HasCode() && i == layout.m_levelIndex) {
            const int shift = table.LevelOf(code) - table.LevelOf(sourceCode);
            parts << name + '=' + name + "+(" + QString::number(shift) + ')';
        } else if (!table.m_keyFlags[i]) {
            // Columns outside the key are left out, so each moved descendant keeps its own data.
            continue;
        } else if (layout.IsLongColumn(i)) {
            parts << name + '=' + QString::number(m_longValues[i]);
        } else if (layout.IsDoubleColumn(i)) {
            parts << name + '=' +
                         platform::db::FormatDouble(m_doubleValues[i - layout.m_longCount]);
        } else if (i - layout.FirstTextColumn() == layout.m_codeIndex) {
            // The new code replaces the source code at the start of every moved code.
            if (!code.isEmpty()) {
                // Moving 1001-1 to 2001 takes Mid from position 7: 1001-1-5 keeps -5 and becomes
                // 2001-5, while the source row itself has nothing left and becomes 2001. An empty
                // new code leaves the code column untouched.
                parts << name + '=' + SqlTextLiteral(code) + "+Mid(" + name + ',' +
                             QString::number(SqlCharCount(sourceCode) + 1) + ')';
            }
        } else {
            parts << name + '=' + SqlTextLiteral(m_textValues.GetAt(i - layout.FirstTextColumn()));
        }
    }
    // UpdateRecords sends no statement when this is empty.
    return parts.isEmpty() ? QString() : "Set " + parts.join(',');
}
