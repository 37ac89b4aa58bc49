// Copying a subtree within a catalogue or from another data file, and proposing the next free
// child code.

#include "core/catalog/CatalogSql.h"
#include "core/catalog/QvData.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"

namespace {

const QString kCopyPrefix = QStringLiteral("复件：");

}  // namespace

QString CQvData::GetNextChildCode(platform::db::Database& database) {
    const TableDescription table = DescribeTable();
    if (!table.m_layout.HasCode()) return {};
    const QString code = CodeOf(table);
    const int start = code.isEmpty() ? 1 : SqlCharCount(code) + SqlCharCount(table.m_separator) + 1;
    const qint32 largest =
        QuerySingleLong(database, "Select iif(Count(*)>0,Max(val(Mid(Trim(" + table.CodeName() +
                                      ")," + QString::number(start) + "))),0) From " +
                                      table.m_table + " " + GetWhereClause(table, kWhereChildren));
    const QString next = QString::number(largest + 1);
    return code.isEmpty() ? next : code + table.m_separator + next;
}

bool CQvData::PasteSubtree(platform::db::Database& target, platform::db::Database& source,
                           const CQvData& sourceRecord, bool showMessages) {
    const TableDescription table = DescribeTable();
    const TableLayoutInfo& layout = table.m_layout;

    // The whole source subtree, every parent before its descendants.
    std::unique_ptr<CQvData> loader = CreateSameKind();
    loader->Copy(sourceRecord);
    const QString sourceCode = loader->CodeOf(table);
    CQvDataArray rows;
    if (sourceCode.isEmpty() || loader->LoadAll(source, rows, kWhereSubtree) == 0 ||
        rows[0].m_textValues.GetAt(layout.m_codeIndex).compare(sourceCode, Qt::CaseInsensitive)) {
        return Refuse("源对象“" + sourceCode + "”已不存在，不能粘贴！", showMessages);
    }
    const CQvData& top = rows[0];
    const int sourceLength = top.m_textValues.GetAt(layout.m_codeIndex).size();

    const QString targetCode = CodeOf(table);
    std::unique_ptr<CQvData> existing = CreateSameKind();
    const bool targetExists = existing->LoadFirst(target, kWhereKey, false) > 0;
    // Only a record pasted onto itself in its own file may meet an existing target: it becomes
    // a sibling copy.
    if (targetExists && (target.Name() != source.Name() || !existing->IsSameValues(top))) {
        return Refuse("目标对象“" + targetCode + "”已存在，不能覆盖！", showMessages);
    }
    CopyFlaggedValues(top, table.m_keyFlags, 0);
    if (targetExists) {
        std::unique_ptr<CQvData> parent = CreateSameKind();
        parent->SetCode(table, table.ParentOf(targetCode));
        SetCode(table, parent->GetNextChildCode(target));
        if (layout.HasName()) {
            QString& name = m_textValues[layout.m_nameIndex];
            if (!name.startsWith(kCopyPrefix)) name = kCopyPrefix + name;
        }
    }
    if (!Insert(target, showMessages)) return false;

    // The descendants follow under the new code; a failing one is reported by its own insert
    // and does not stop the others.
    const QString newCode = CodeOf(table);
    for (int i = 1; i < rows.GetSize(); ++i) {
        std::unique_ptr<CQvData> copy = CreateSameKind();
        copy->CopyFlaggedValues(rows[i], table.m_keyFlags, 0);
        copy->SetCode(table,
                      newCode + rows[i].m_textValues.GetAt(layout.m_codeIndex).mid(sourceLength));
        copy->Insert(target, showMessages);
    }
    return true;
}
