// Deleting catalogue rows. An unreferenced record goes with its subtree; a referenced record
// that is the only child of its parent goes alone, handing its descendants (one level up) and
// its references to the parent, in the same transaction as the delete.

#include "core/catalog/CatalogSql.h"
#include "core/catalog/QvData.h"
#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

void CQvData::DeleteRows(int options, int mode, platform::db::Database& database) {
    const TableDescription table = DescribeTable();
    const QString where = GetWhereClause(table, mode);
    // Without a condition the statement would empty the whole table.
    if (where.isEmpty()) return;
    database.Execute("Delete From " + table.m_table + " " + where, options);
}

bool CQvData::IsReferenced(platform::db::Database& database) {
    CTextArray queries;
    GetReferenceQueries(queries);
    for (const QString& query : queries.Texts()) {
        if (QuerySingleLong(database, "Select Count(*) From " + query) > 0) return true;
    }
    return false;
}

int CQvData::CheckDelete(platform::db::Database& database, QString& message) {
    if (!IsReferenced(database)) return kDeleteSubtree;
    const TableDescription table = DescribeTable();
    const QString code = CodeOf(table);
    message = "“" + code + "”已被引用，不能删除！";
    if (!table.m_layout.HasCode()) return kDeleteRefused;

    const QString parentCode = table.ParentOf(code);
    std::unique_ptr<CQvData> parent = CreateSameKind();
    parent->SetCode(table, parentCode);
    const int siblings = parent->LoadFirst(database, kWhereChildren, false);
    if (siblings == 0 || CreateSameKind()->LoadFirst(database, kWhereKey, false) == 0) {
        message = "“" + code + "”已不存在！";
        return kDeleteRefused;
    }
    // With siblings the references have no single heir; the only top-level record has no
    // parent to hand them to.
    if (siblings > 1 || parentCode.isEmpty()) return kDeleteRefused;
    return kDeleteRowOnly;
}

bool CQvData::Delete(platform::db::Database& database, bool showMessages) {
    const TableDescription table = DescribeTable();
    QString message;
    // An empty code would select the whole catalogue.
    if (table.m_layout.HasCode() && CodeOf(table).isEmpty()) {
        return Refuse("“”已不存在！", showMessages);
    }
    const int rule = CheckDelete(database, message);
    if (rule != kDeleteSubtree && rule != kDeleteRowOnly) return Refuse(message, showMessages);
    if (rule == kDeleteSubtree) {
        platform::db::Transaction transaction(database);
        DeleteRows(kExecuteJudgedByCount, kWhereSubtree, database);
        transaction.Commit();
        return true;
    }

    const std::unique_ptr<CQvData> removed = CreateSameKind();
    const std::unique_ptr<CQvData> heir = CreateSameKind();
    heir->SetCode(table, table.ParentOf(CodeOf(table)));
    {
        platform::db::Transaction transaction(database);
        removed->DeleteRows(kExecuteJudgedByCount, kWhereKey, database);
        heir->UpdateRecords(database, *removed, kWhereSubtree);
        heir->TransferReferences(database, *removed);
        transaction.Commit();
    }
    Copy(*heir);
    return true;
}
