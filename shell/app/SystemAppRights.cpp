// The list of every right of the system, and the references to keys that the modules keep.

#include "core/data/SingleQueries.h"
#include "core/text/TextArray.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "shell/app/DuplicateCodes.h"
#include "shell/app/QvDataType.h"
#include "shell/app/Rights.h"
#include "shell/app/SystemApp.h"

using platform::db::Database;

namespace {

// A key as it stands in SQL: a number as such, a text between quotes.
QString KeyValue(const QString& key, const qint32* number) {
    // The pointer alone decides the form: with a number 12 the result is 12 and the key text is
    // ignored, with null the key "12" becomes '12'.
    return number ? QString::number(*number) : u'\'' + platform::db::QuoteText(key) + u'\'';
}

}  // namespace

void CSystemApp::GetRightList(CTextArray& codes, CTextArray& names) {
    const std::pair<QString, const char16_t*> builtIn[] = {
        {kRightSystem, u"系统管理"},
        {kRightBackup, u"数据备份"},
        {kRightRelationCheck, u"数据关系检测"},
        {kRightRelationTopics, u"数据关系主题操纵"},
        {kRightSpecialPrint, u"特殊打印设置"},
        {kRightSqlMaintenance, u"SQL语言数据维护"},
    };
    codes.RemoveAll();
    names.RemoveAll();
    for (const auto& [code, name] : builtIn) {
        codes.Add(code);
        names.Add(QString::fromUtf16(name));
    }
    for (CQvDataType* dataType : m_dataTypes) {
        // Fresh arrays for each data type, so one that clears its arguments cannot wipe the rights
        // already collected.
        CTextArray extraCodes;
        CTextArray extraNames;
        dataType->GetExtraRights(extraCodes, extraNames);
        codes.Append(extraCodes);
        names.Append(extraNames);
    }
    // Runs before the module items are added, so only the built-in and shared rights are checked
    // for repeats.
    RemoveLaterDuplicates(codes, names);
    for (CQvDataType* dataType : m_dataTypes) {
        CTextArray items;
        CTextArray itemNames;
        dataType->GetRightItems(items, itemNames);
        const QString prefix = QString::number(dataType->GetModuleNo() + 100);
        for (int i = 0; i < items.GetSize(); ++i) {
            // Adding 100 keeps the leading zero of a one-digit module: module 2 with item "05"
            // gives "10205", cut to "0205". Items must have two characters; module 1 with "126"
            // would give "1126", the code of module 11 item "26".
            codes.Add((prefix + items.GetAt(i)).right(4));
            names.Add(itemNames.GetAt(i));
        }
    }
}

// Stops at the first table that holds the key; a key kind no data type refers to counts as
// unreferenced.
bool CSystemApp::IsKeyUnreferenced(Database& database, const QString& keyKind, const QString& key,
                                   const qint32* numericKey) {
    const QString value = KeyValue(key, numericKey);
    for (CQvDataType* dataType : m_dataTypes) {
        CTextArray tables;
        CTextArray columns;
        dataType->GetKeyReferences(keyKind, tables, columns);
        for (int i = 0; i < tables.GetSize(); ++i)
            if (QuerySingleLong(database, QStringLiteral("SELECT COUNT(*) from %1 where %2=%3")
                                              .arg(tables.GetAt(i), columns.GetAt(i), value)) > 0)
                return false;
    }
    return true;
}

void CSystemApp::RenameKeyReferences(Database& database, const QString& keyKind,
                                     const QString& oldKey, const QString& newKey,
                                     const qint32* oldNumber, const qint32* newNumber) {
    const QString oldValue = KeyValue(oldKey, oldNumber);
    // The old number decides the form of both values, so a new number without an old one is
    // ignored and both are compared and written as text.
    const QString newValue = KeyValue(newKey, oldNumber ? newNumber : nullptr);
    // One transaction spans the updates of all modules; an exception from any of them skips the
    // commit, so no module is left with the new key alone.
    platform::db::Transaction transaction(database);
    for (CQvDataType* dataType : m_dataTypes) {
        CTextArray tables;
        CTextArray columns;
        dataType->GetKeyReferences(keyKind, tables, columns);
        // All texts go into one arg call, so a "%1" inside a key is not taken for a placeholder.
        // If the new key is already referenced, the two sets of rows merge and a later rename
        // cannot separate them.
        for (int i = 0; i < tables.GetSize(); ++i)
            database.Execute(QStringLiteral("update %1 set %2=%3 where %2=%4")
                                 .arg(tables.GetAt(i), columns.GetAt(i), newValue, oldValue));
    }
    transaction.Commit();
}
