#include "books/queries/BalanceAccounts.h"

#include <QHash>
#include <algorithm>
#include <vector>

#include "core/catalog/QvDataArray.h"
#include "core/text/TextHelpers.h"
#include "ledger/accounts/ZwSubt.h"

namespace {

// The number a code segment starts with, as Val reads it (0 without digits).
long long SegmentNumber(const QString& code) {
    const qsizetype dash = code.lastIndexOf(u'-');
    long long value = 0;
    for (qsizetype i = dash + 1; i < code.size() && code[i].isDigit() && value < 1000000000000LL;
         ++i)
        value = value * 10 + code[i].digitValue();
    return value;
}

// The subtree below the chart record's code, depth first, children in the numeric order of
// their own segment and each name indented by two blanks per level above it: the listing of
// CQvData::LoadIndentedTree, read in one select instead of one per account.
void LoadAccountTree(CZwSubt& chart, platform::db::Database& database, CQvDataArray& accounts) {
    const QString top = chart.Code();
    CQvDataArray rows;
    chart.LoadAll(database, rows, CQvData::kWhereSubtree);
    chart.SetCode(top);
    QHash<QString, std::vector<int>> children;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const QString code = rows[i].m_textValues.GetAt(CZwSubt::kKno);
        if (code == top) continue;
        children[GetParentCode(code, u'-')].push_back(i);
    }
    for (auto& list : children)
        std::stable_sort(list.begin(), list.end(), [&rows](int a, int b) {
            return SegmentNumber(rows[a].m_textValues.GetAt(CZwSubt::kKno)) <
                   SegmentNumber(rows[b].m_textValues.GetAt(CZwSubt::kKno));
        });
    std::vector<std::pair<QString, int>> stack;  // parent code, next child
    stack.push_back({top, 0});
    while (!stack.empty()) {
        auto& [parent, next] = stack.back();
        const auto it = children.constFind(parent);
        if (it == children.constEnd() || next >= int(it->size())) {
            stack.pop_back();
            continue;
        }
        CQvData row = rows[(*it)[size_t(next++)]];
        const QString code = row.m_textValues.GetAt(CZwSubt::kKno);
        row.m_textValues[CZwSubt::kNa] =
            QString(2 * int(code.count(u'-')), u' ') + row.m_textValues.GetAt(CZwSubt::kNa);
        accounts.Add(row);
        stack.push_back({code, 0});
    }
}

}  // namespace

void LoadBalanceAccounts(bool generalLedger, const QString& accountCode, bool allLevels,
                         platform::db::Database& database, CQvDataArray& accounts) {
    CZwSubt chart(generalLedger ? 1 : 0);
    chart.SetCode(accountCode);
    if (allLevels)
        LoadAccountTree(chart, database, accounts);
    else
        chart.LoadAll(database, accounts, CQvData::kWhereChildren);
}
