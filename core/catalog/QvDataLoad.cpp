// Loading catalogue rows: one row, all rows of a clause, the indented subtree, the chain of
// ancestor names and the longest code of a subtree. Only the opening of a query (and the
// stepping of LoadAll) catches engine errors; they are shown with the SQL text.

#include <QStringList>

#include "core/catalog/CatalogSql.h"
#include "core/catalog/QvData.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/system/MessageSink.h"
#include "platform/db/DbException.h"

namespace {

// Opens the query; an engine error is shown as the prefix, a line break and the SQL.
bool OpenOrShow(QV_Dbset& recordset, const QString& sql, const QString& errorPrefix) {
    // False means nothing can be read. Both callers then return 0, so their count does not tell a
    // failed query from one without rows.
    try {
        recordset.Open(sql);
        return true;
    } catch (const platform::db::DbException&) {
        ShowMessage(errorPrefix + "\n" + sql, {}, platform::io::MB_OK, platform::io::MB_ICONSTOP);
        return false;
    }
}

}  // namespace

// Leaves the first matching row in this record and returns how many rows match, not how many were
// loaded. On 0, whether from an empty result or a failed opening, no row has been copied and the
// record's values stay as they were.
int CQvData::LoadFirst(platform::db::Database& database, int mode, bool ordered) {
    const TableDescription table = DescribeTable();
    const TableLayoutInfo& layout = table.m_layout;
    const QString sql = "Select " + JoinNames(table.m_names) + " From " + table.m_table + " " +
                        GetWhereClause(table, mode) + " " +
                        (ordered ? GetOrderByClause(table, mode) : QString());
    QV_Dbset recordset(layout.m_longCount, layout.m_doubleCount, layout.m_textCount, database);
    SetQueryNames(recordset, layout, table.m_names);
    if (!OpenOrShow(recordset, sql, "错误1：")) return 0;
    if (recordset.IsEOF()) return 0;
    // The row is copied before counting, because the loop below runs the recordset to its end and
    // no row is current afterwards.
    CopyRow(recordset);
    int count = 0;
    for (; !recordset.IsEOF(); recordset.MoveNext()) ++count;
    return count;
}

// Appends to the array without emptying it first. A text given for the condition or the order
// replaces the generated clause whole, so it must bring its own "Where" or "Order By".
int CQvData::LoadAll(platform::db::Database& database, CQvDataArray& records, int mode,
                     const QString& whereText, const QString& orderText) {
    const TableDescription table = DescribeTable();
    const TableLayoutInfo& layout = table.m_layout;
    const QString sql = "Select " + JoinNames(table.m_names) + " From " + table.m_table + " " +
                        (whereText.isEmpty() ? GetWhereClause(table, mode) : whereText) + " " +
                        (orderText.isEmpty() ? GetOrderByClause(table, mode) : orderText);
    QV_Dbset recordset(layout.m_longCount, layout.m_doubleCount, layout.m_textCount, database);
    SetQueryNames(recordset, layout, table.m_names);
    if (!OpenOrShow(recordset, sql, "错误2：")) return 0;
    int count = 0;
    while (!recordset.IsEOF()) {
        // This object serves as the row buffer: each row overwrites its values before a copy is
        // added, and after the call it holds the last row read. A caller that still needs its
        // values must load through another object.
        CopyRow(recordset);
        records.Add(*this);
        ++count;
        try {
            recordset.MoveNext();
        } catch (const platform::db::DbException&) {
            // A failed step ends the load early; the rows already added stay in the array and are
            // counted.
            ShowMessage("移动记录指针出错！", {}, platform::io::MB_OK, platform::io::MB_ICONSTOP);
            break;
        }
    }
    return count;
}

// Walks depth first: each child is added and followed by its whole subtree before the next sibling
// comes. The record it starts from is not added itself, and the recursion ends at records without
// children.
void CQvData::LoadIndentedTree(platform::db::Database& database, CQvDataArray& records) {
    const TableDescription table = DescribeTable();
    const TableLayoutInfo& layout = table.m_layout;
    if (!layout.HasCode()) return;
    const QString code = CodeOf(table);
    // Two blanks for each segment of this record's code: with the separator "-", the children of
    // "1001-2" (level 2) are indented by four. The empty code is handled apart because LevelOf
    // gives 1 for it, which would indent the top-level rows by two.
    const QString indent(code.isEmpty() ? 0 : 2 * table.LevelOf(code), ' ');

    CQvDataArray children;
    CreateSameKind()->LoadAll(database, children, kWhereChildren);
    for (int i = 0; i < children.GetSize(); ++i) {
        // Only this copy gets the indented name; the recursion below starts from the unchanged
        // child.
        CQvData shown(children[i]);
        if (layout.HasName()) {
            QString& name = shown.m_textValues[layout.m_nameIndex];
            name = indent + name;
        }
        records.Add(shown);
        std::unique_ptr<CQvData> child = CreateSameKind();
        child->Copy(children[i]);
        child->LoadIndentedTree(database, records);
    }
}

// Returns the number of rows in the record's subtree and replaces this record's values with the
// first of them. An early return of 0 leaves the full name and the names empty, but the codes may
// already be filled when no row is found.
int CQvData::GetFullName(platform::db::Database& database, QString& fullName, CTextArray& codes,
                         CTextArray& names) {
    const TableDescription table = DescribeTable();
    const TableLayoutInfo& layout = table.m_layout;
    fullName.clear();
    names.RemoveAll();
    if (!layout.HasCode() || !layout.HasName()) {
        codes.RemoveAll();
        return 0;
    }
    const QChar separator = table.m_separator.isEmpty() ? QChar() : table.m_separator.at(0);
    if (GetAncestorCodes(codes, CodeOf(table), separator) == 0) return 0;
    // Loaded in order because the first row's name is taken below as the record's own name.
    const int count = LoadFirst(database, kWhereSubtree, true);
    if (count == 0) return 0;
    const QString ownName = m_textValues.GetAt(layout.m_nameIndex);
    if (codes.GetSize() == 1) {
        fullName = ownName;
        names.Add(ownName);
        return count;
    }

    // Every level in one query: the other key columns as they are, the code as alternatives.
    std::unique_ptr<CQvData> query = CreateSameKind();
    // The code is emptied so that this clause serves for the other key columns; the condition on
    // the codes is added separately.
    query->SetCode(table, QString());
    const QString otherKeys = query->GetWhereClause(table, kWhereSubtree);
    QStringList alternatives;
    for (const QString& code : codes.Texts()) {
        alternatives << table.CodeName() + "=" + SqlTextLiteral(code);
    }
    // The parentheses hold the alternatives together, as in "(KNO=a Or KNO=b)". And binds tighter
    // than Or, so without them the other keys would restrict only the first code.
    const QString codeCondition = "(" + alternatives.join(" Or ") + ")";
    const QString where =
        otherKeys.isEmpty() ? "Where " + codeCondition : otherKeys + " And " + codeCondition;
    CQvDataArray levels;
    query->LoadAll(database, levels, kWhereSubtree, where, "Order By " + table.CodeName());

    // One name per level; a level whose row is missing keeps an empty name and is left out of
    // the full name.
    QStringList shown;
    // Rows are matched to levels by code, not by position, so a missing row does not shift the
    // names of the others. Names and codes stay parallel: "Assets" and "Cash" on two levels give
    // the full name "Assets/Cash".
    for (int i = 0; i < codes.GetSize(); ++i) {
        QString name;
        // The last code is treated as the record's own, whose name LoadFirst has already supplied.
        if (i == codes.GetSize() - 1) {
            name = ownName;
        } else {
            for (int r = 0; r < levels.GetSize(); ++r) {
                if (levels[r]
                        .m_textValues.GetAt(layout.m_codeIndex)
                        .compare(codes[i], Qt::CaseInsensitive) == 0) {
                    name = levels[r].m_textValues.GetAt(layout.m_nameIndex);
                    break;
                }
            }
        }
        names.Add(name);
        if (!name.isEmpty()) shown << name;
    }
    fullName = shown.join('/');
    return count;
}

// The engine measures the codes without their trailing blanks, over the rows of this record's
// subtree clause. A table without a code column gives 0.
int CQvData::GetMaxCodeLength(platform::db::Database& database) {
    const TableDescription table = DescribeTable();
    if (!table.m_layout.HasCode()) return 0;
    return QuerySingleLong(database, "Select Max(Len(RTrim(" + table.CodeName() + "))) From " +
                                         table.m_table + " " +
                                         GetWhereClause(table, kWhereSubtree));
}
