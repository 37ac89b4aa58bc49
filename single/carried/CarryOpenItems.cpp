/*
 * Rebuilds the PXWD rows of the target, account by account, from what the source still leaves
 * open. Account codes are gathered from both files first, then one loop reads an account's open
 * items, remembers which of them the target has marked "2", deletes its rows and inserts the new
 * set. That order matters: the marks live only in the rows being deleted. The loop runs inside one
 * transaction, so the accounts are replaced together or not at all.
 */
#include "single/carried/CarryOpenItems.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "single/carried/CarriedItems.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

const QString kCarriedTable = QStringLiteral("PXWD");

// Adds to whatever the set already holds, so repeated calls build a union in which an account
// found by several queries appears once.
void AddCodes(Database& database, const QString& sql, std::set<QString>& codes) {
    PreparedStatement query(database, sql);
    while (query.Step()) codes.insert(query.GetText(0));
}

// Date, memo, side, amount, quantity and the mark the item is carried with, in this order.
std::vector<CarriedItem> ReadItems(Database& database, const QString& sql, const QString& code) {
    PreparedStatement query(database, sql);
    // Parameters are numbered from 1, result columns from 0.
    query.BindText(1, code);
    std::vector<CarriedItem> items;
    while (query.Step()) {
        CarriedItem item;
        item.T = query.GetText(0);
        item.MRY = query.GetText(1);
        item.F = query.GetLong(2);
        item.MY = query.GetDouble(3);
        item.NU = query.GetDouble(4);
        // The sixth column is whatever mark the query selects: CER for the source's rows, YCER for
        // the target's.
        item.YCER = query.GetText(5);
        items.push_back(item);
    }
    return items;
}

// The account's items the source's year leaves open, by date: those carried into it before,
// then its own.
std::vector<CarriedItem> OpenItemsOf(Database& source, bool sourceCarries, const QString& code) {
    std::vector<CarriedItem> items;
    // A source without PXWD simply contributes no carried items. The target gets no such check and
    // must already have the table.
    if (sourceCarries)
        items = ReadItems(source,
                          QStringLiteral("Select RTrim(T),RTrim(MRY),F,MY,NU,Trim(CER) From PXWD "
                                         "Where KNO=? And (Trim(CER)='0' Or Trim(CER)='1') "
                                         "Order By RN"),
                          code);
    const std::vector<CarriedItem> own =
        ReadItems(source,
                  QStringLiteral("Select RTrim(T),RTrim(MRY),F,MY,NU,Trim(CER) From PX Where "
                                 "KNO=? And RN>0 And (Trim(CER)='0' Or Trim(CER)='1') "
                                 "Order By T,RN"),
                  code);
    items.insert(items.end(), own.begin(), own.end());
    // Stable, so on equal dates a carried item stays ahead of the account's own and each group
    // keeps its RN order.
    std::stable_sort(items.begin(), items.end(),
                     [](const CarriedItem& a, const CarriedItem& b) { return a.T < b.T; });
    return items;
}

}  // namespace

void CarryForwardOpenItems(Database& source, Database& target,
                           const CarryForwardProgress& progress) {
    const bool sourceCarries = source.HasTable(kCarriedTable);
    std::set<QString> reconciled;
    AddCodes(source,
             QStringLiteral("Select Distinct RTrim(KNO) From PX Where RN>0 And "
                            "(Trim(CER)='1' Or Trim(CER)='2')"),
             reconciled);
    if (sourceCarries)
        AddCodes(source, QStringLiteral("Select Distinct RTrim(KNO) From PXWD"), reconciled);
    // Starting from both sets lets an account known only to the target reach the loop with no
    // items, so that its old rows are deleted and none inserted.
    std::set<QString> visited = reconciled;
    AddCodes(target, QStringLiteral("Select Distinct RTrim(KNO) From PXWD"), visited);

    platform::db::Transaction transaction(target);
    PreparedStatement remove(target, QStringLiteral("Delete From PXWD Where KNO=?"));
    PreparedStatement insert(target, QStringLiteral("Insert Into PXWD(KNO,RN,T,MRY,F,MY,NU,CER,"
                                                    "YCER) Values(?,?,?,?,?,?,?,?,?)"));
    for (const QString& code : visited) {
        if (progress) progress(QStringLiteral("结转未达账项：") + code);
        // Missing from the new chart, or a parent there: its items stay where they are.
        const SqlCondition account = CodeAndDescendants(QStringLiteral("KNO"), code);
        // The count covers the account and its descendants: 0 when missing, 1 for an account
        // without sub-accounts, 3 for one with two. The skip comes before the delete.
        if (QuerySingleLong(target, QStringLiteral("Select Count(*) From XM Where ") + account.sql,
                            account.values) != 1)
            continue;
        const std::vector<CarriedItem> items = reconciled.count(code)
                                                   ? OpenItemsOf(source, sourceCarries, code)
                                                   : std::vector<CarriedItem>();
        // How many items of each key the new year has ticked off.
        std::map<CarriedItemKey, int> ticked;
        for (const CarriedItem& item :
             ReadItems(target,
                       QStringLiteral("Select RTrim(T),RTrim(MRY),F,MY,NU,Trim(YCER) From PXWD "
                                      "Where KNO=? And Trim(CER)='2'"),
                       code))
            ++ticked[KeyOf(item)];
        // Must follow the reading of the ticked rows above, which it removes.
        remove.BindText(1, code);
        remove.Execute();
        // RN restarts at 1 for each account and follows the sorted order.
        qint32 number = 1;
        for (const CarriedItem& item : items) {
            // CER gets the current mark, YCER the one carried over. With three items of one key
            // and two ticked off, the first two get "2" and the third keeps its own mark.
            QString mark = item.YCER;
            const auto done = ticked.find(KeyOf(item));
            if (done != ticked.end() && done->second > 0) {
                mark = QStringLiteral("2");
                --done->second;
            }
            insert.BindText(1, code);
            insert.BindLong(2, number++);
            insert.BindText(3, item.T);
            insert.BindText(4, item.MRY);
            insert.BindLong(5, item.F);
            insert.BindDouble(6, item.MY);
            insert.BindDouble(7, item.NU);
            insert.BindText(8, mark);
            insert.BindText(9, item.YCER);
            insert.Execute();
        }
    }
    transaction.Commit();
}
