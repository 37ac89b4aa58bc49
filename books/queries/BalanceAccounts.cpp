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
// CQvData::LoadIndentedTree, read in one select instead of one per account. The rows loaded are
// moved into the listing, each once.
void LoadAccountTree(CZwSubt& chart, platform::db::Database& database, CQvDataArray& accounts) {
    const QString top = chart.Code();
    CQvDataArray rows;
    chart.LoadAll(database, rows, CQvData::kWhereSubtree);
    chart.SetCode(top);
    const int count = rows.GetSize();
    const CQvDataArray& loaded = rows;
    std::vector<long long> segment(size_t(count), 0);
    QHash<QString, std::vector<int>> children;
    children.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString& code = loaded[i].m_textValues[CZwSubt::kKno];
        if (code == top) continue;
        segment[size_t(i)] = SegmentNumber(code);
        children[GetParentCode(code, u'-')].push_back(i);
    }
    for (auto& list : children)
        std::stable_sort(list.begin(), list.end(), [&segment](int a, int b) {
            return segment[size_t(a)] < segment[size_t(b)];
        });
    accounts.Reserve(accounts.GetSize() + count);
    std::vector<std::pair<const std::vector<int>*, size_t>> stack;  // children, next of them
    const auto push = [&](const QString& parent) {
        const auto it = children.constFind(parent);
        if (it != children.constEnd()) stack.push_back({&it.value(), 0});
    };
    push(top);
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next >= list->size()) {
            stack.pop_back();
            continue;
        }
        CQvData& row = rows[(*list)[next++]];
        const QString code = row.m_textValues[CZwSubt::kKno];
        QString& name = row.m_textValues[CZwSubt::kNa];
        name.prepend(QString(2 * int(code.count(u'-')), u' '));
        accounts.Add(std::move(row));
        push(code);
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
