// Writing one catalogue row: insert, modify (a change of code moves the whole subtree) and the
// renaming update both use. A row change, the moves of its descendants and the moves of the
// references in other tables run in one transaction, so a failure anywhere leaves catalogue and
// references as they were; engine errors then reach the caller after the roll-back.

#include "core/catalog/CatalogSql.h"
#include "core/catalog/QvData.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

int CQvData::InsertRow(int options, platform::db::Database& database) {
    const TableDescription table = DescribeTable();
    SetLevelFromCode(table);
    database.Execute("Insert Into " + table.m_table + "(" + JoinNames(table.m_names) +
                         ") Values (" + FormatValueList() + ")",
                     options);
    // A refused row must not pass for written when another row already holds the key.
    if (database.RecordsAffected() == 0) return 0;
    return LoadFirst(database, kWhereKey, true);
}

bool CQvData::Insert(platform::db::Database& database, bool showMessages) {
    if (!ValidateFields(showMessages)) return false;
    const TableDescription table = DescribeTable();
    int rows = 0;
    {
        platform::db::Transaction transaction(database);
        rows = InsertRow(kExecuteJudgedByCount, database);
        if (rows == 1) {
            // The first child of a parent takes over everything that referred to the parent.
            const QString parentCode = table.ParentOf(CodeOf(table));
            if (!parentCode.isEmpty()) {
                std::unique_ptr<CQvData> parent = CreateSameKind();
                parent->SetCode(table, parentCode);
                if (parent->CreateSameKind()->LoadFirst(database, kWhereChildren, false) == 1) {
                    parent->LoadFirst(database, kWhereKey, false);
                    TransferReferences(database, *parent);
                }
            }
            transaction.Commit();
        }
    }
    return rows == 1 ||
           Refuse(rows == 0 ? "插入失败，可能是某些字段不合要求！" : "产生重码，不能插入！",
                  showMessages);
}

void CQvData::UpdateRecords(platform::db::Database& database, const CQvData& source, int mode) {
    const TableDescription table = DescribeTable();
    const QString set = BuildSetClause(source, table);
    if (set.isEmpty()) return;
    database.Execute(
        "Update " + table.m_table + " " + set + " " + source.GetWhereClause(table, mode),
        platform::db::Database::FailOnError);
}

bool CQvData::Modify(platform::db::Database& database, const CQvData& old, bool showMessages) {
    if (!ValidateFields(showMessages)) return false;
    const TableDescription table = DescribeTable();
    const CFieldRuleArray rules = MakeFieldRules(table);

    std::unique_ptr<CQvData> previous = CreateSameKind();
    previous->Copy(old);
    const QString oldCode = previous->CodeOf(table);
    const QString newCode = CodeOf(table);
    if (previous->LoadFirst(database, kWhereKey, false) == 0) {
        return Refuse("源对象“" + oldCode + "”已不存在，不能修改！", showMessages);
    }
    if (table.m_layout.HasCode()) {
        // Every code of the moved subtree must stay within the code column's maximum length.
        const int limit =
            rules[table.m_layout.FirstTextColumn() + table.m_layout.m_codeIndex].m_secondLimit;
        const int longest = previous->GetMaxCodeLength(database);
        if (limit > 0 && longest + SqlCharCount(newCode) - SqlCharCount(oldCode) > limit) {
            return Refuse("源对象“" + oldCode + "”修改成“" + newCode + "”后代码超长，不能修改！",
                          showMessages);
        }
        // The renaming update would select the new row among the old subtree's codes.
        if (newCode.startsWith(oldCode + table.m_separator, Qt::CaseInsensitive)) {
            return Refuse("源对象“" + oldCode + "”不能修改成它的下级代码“" + newCode + "”！",
                          showMessages);
        }
    }

    QString failure;
    {
        platform::db::Transaction transaction(database);
        previous->DeleteRows(kExecuteJudgedByCount, kWhereKey, database);
        if (CreateSameKind()->LoadFirst(database, kWhereKey, false) >= 1) {
            failure = "目标代码“" + newCode + "”产生重码，不能修改！";
        } else {
            const int rows = InsertRow(kExecuteJudgedByCount, database);
            if (rows == 0) {
                failure = "修改失败，可能是某些字段不合要求！";
            } else if (rows > 1) {
                failure = "目标代码“" + newCode + "”产生重码，不能修改！";
            } else {
                if (!IsSameValues(*previous)) {
                    UpdateRecords(database, *previous, kWhereSubtree);
                    TransferReferences(database, *previous);
                }
                transaction.Commit();
            }
        }
    }
    return failure.isEmpty() || Refuse(failure, showMessages);
}
