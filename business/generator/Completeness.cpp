/*
 * Checks whether a category's relations overlap and whether they cover the codes found in the data
 * set. CheckCompleteness gathers relations and items as rows of codes, reports the first overlap,
 * and otherwise looks for uncovered items. FindUncoveredItems indexes the items in a LeafTest and
 * matches just those with no other item within them against the relations. The helpers add to one
 * comparison counter passed by reference.
 */
#include "business/generator/Completeness.h"

#include <QHash>
#include <algorithm>

#include "business/generator/VoucherGenerator.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace {

const QString kSeparator = QStringLiteral("-");

// Whether the row lies within the relation in every column, each column compared counted.
bool RowWithin(const QStringList& row, const QStringList& relation, qint64& compared) {
    // A relation with fewer columns than the row gives an empty text for the rest. The first
    // failing column ends the test, so later columns are not counted.
    for (int i = 0; i < row.size(); ++i) {
        ++compared;
        if (!IsCodeWithin(row[i], relation.value(i), kSeparator)) return false;
    }
    return true;
}

// The order of codes (or of rows of codes), each comparison counted.
auto CountedLess(qint64& compared) {
    return [&compared](const auto& a, const auto& b) {
        ++compared;
        return a < b;
    };
}

bool StartsWithCounted(const QString& code, const QString& start, qint64& compared) {
    ++compared;
    return code.startsWith(start);
}

// Number of codes of a sorted list within `code` (the code itself, with repeats, and below it).
qsizetype CountWithin(const QStringList& sorted, const QString& code, qint64& compared) {
    if (code.isEmpty()) return sorted.size();
    // Two searches are needed because other codes can sort between a code and those below it:
    // "01+" stands between "01" and "01-02". For "01" in {01, 01, 01-02, 011} the equal range
    // gives 2 and the run from "01-" gives 1, so the result is 3.
    auto equal = std::equal_range(sorted.begin(), sorted.end(), code, CountedLess(compared));
    const QString below = code + kSeparator;
    auto first = std::lower_bound(sorted.begin(), sorted.end(), below, CountedLess(compared));
    auto last = first;
    while (last != sorted.end() && StartsWithCounted(*last, below, compared)) ++last;
    return (equal.second - equal.first) + (last - first);
}

// The distinct codes of a sorted list within `code`.
QStringList DistinctWithin(const QStringList& sorted, const QString& code, qint64& compared) {
    QStringList result;
    if (code.isEmpty()) {
        for (const QString& c : sorted) {
            ++compared;
            // Equal codes are neighbours in a sorted list, so comparing with the last one taken is
            // enough to drop repeats.
            if (result.isEmpty() || result.last() != c) result << c;
        }
        return result;
    }
    auto equal = std::equal_range(sorted.begin(), sorted.end(), code, CountedLess(compared));
    if (equal.first != equal.second) result << code;
    const QString below = code + kSeparator;
    for (auto it = std::lower_bound(sorted.begin(), sorted.end(), below, CountedLess(compared));
         it != sorted.end() && StartsWithCounted(*it, below, compared); ++it)
        if (result.isEmpty() || result.last() != *it) result << *it;
    return result;
}

// True when some item other than the one at its own position lies within `item` in every
// column. Single columns count the codes within; two or more columns look up, for every
// first-column code within, the sorted rest of the items that carry it.
class LeafTest {
public:
    LeafTest(const CodeItems& items, qint64& compared) : m_compared(compared) {
        for (const QStringList& item : items) {
            m_first << item.value(0);
            m_rest[item.value(0)].append(item.mid(1));
        }
        std::sort(m_first.begin(), m_first.end(), CountedLess(m_compared));
        for (auto it = m_rest.begin(); it != m_rest.end(); ++it) {
            // Rows compare column by column, so sorting them also sorts their first column;
            // CountWithin needs that order in m_restCodes.
            std::sort(it->begin(), it->end(), CountedLess(m_compared));
            QStringList& codes = m_restCodes[it.key()];
            for (const QStringList& rest : *it) codes << rest.value(0);
        }
    }
    bool HasOtherWithin(const QStringList& item) const {
        const QString first = item.value(0);
        // The item is itself in the index and counts once, so only a count above 1 means another;
        // a repeat of the item counts too. The item must therefore be one of those given to the
        // constructor.
        if (item.size() <= 1) return CountWithin(m_first, first, m_compared) > 1;
        const QStringList rest = item.mid(1);
        qsizetype count = 0;
        // m_first and both hashes are filled from the same items, so each code found here has its
        // entry and find needs no check. A single remaining column can use the sorted search; more
        // columns are compared row by row.
        for (const QString& code : DistinctWithin(m_first, first, m_compared)) {
            if (rest.size() == 1) {
                count += CountWithin(m_restCodes.find(code).value(), rest[0], m_compared);
            } else {
                for (const QStringList& candidate : m_rest.find(code).value())
                    if (RowWithin(candidate, rest, m_compared)) ++count;
            }
            if (count > 1) return true;
        }
        return false;
    }

private:
    // Refers to the caller's counter, which must outlive this object; the const test can still add
    // to it.
    qint64& m_compared;
    QStringList m_first;
    QHash<QString, CodeItems> m_rest;
    // The second column of m_rest's items, in the same (sorted) order.
    QHash<QString, QStringList> m_restCodes;
};

QString CodesText(const QStringList& codes) {
    QString text;
    for (const QString& code : codes) text += u' ' + code;
    return text;
}

}  // namespace

std::optional<std::pair<int, int>> FindOverlappingRelations(const CodeItems& relations) {
    qint64 compared = 0;  // a category's few relations: their comparisons go uncounted
    // Each pair is tried in both directions, as either relation may be the wider one.
    for (int j = 0; j < relations.size(); ++j)
        for (int k = j + 1; k < relations.size(); ++k)
            if (RowWithin(relations[k], relations[j], compared) ||
                RowWithin(relations[j], relations[k], compared))
                return std::make_pair(j, k);
    return std::nullopt;
}

CodeItems FindUncoveredItems(const CodeItems& items, const CodeItems& relations,
                             qint64* comparisons) {
    qint64 compared = 0;
    const LeafTest leaves(items, compared);
    CodeItems uncovered;
    for (const QStringList& item : items) {
        // With items 01, 01-01 and 01-02, item 01 is passed over because others lie within it;
        // only the two below it need a relation.
        if (leaves.HasOtherWithin(item)) continue;
        const bool covered = std::any_of(relations.begin(), relations.end(), [&](const auto& r) {
            return RowWithin(item, r, compared);
        });
        if (!covered) uncovered.append(item);
    }
    // Added, not assigned: the caller sets the start value and can sum over several calls.
    if (comparisons) *comparisons += compared;
    return uncovered;
}

CVoucherGenerator::Completeness CVoucherGenerator::CheckCompleteness(
    int fn, int rn, platform::db::Database& dataSet) {
    if (fn < 0 || fn >= m_dataSets.size() || rn < 0 || rn >= m_dataSets[fn].categories.size())
        return {};
    const int columns = m_dataSets[fn].categories[rn].codeCaptions.size();
    CRelationRowArray rows;
    LoadRelations(fn, rn, rows);
    CodeItems relations;
    // Column 0 of the row is left out; the codes start at 1, one for each caption.
    for (const CRelationRow& row : rows) relations.append(row.mid(1, columns));

    if (fn == 1) return {true, QStringLiteral("程序不提供检测方案！")};
    CodeItems items;
    const QString query = fn == 0 ? GetCodeListQuery(rn) : QString();
    if (!query.isEmpty()) {
        for (platform::db::Recordset list(dataSet, query); !list.IsEOF(); list.MoveNext()) {
            QStringList item;
            for (int i = 0; i < columns; ++i) item << list.GetText(i).trimmed();
            items.append(item);
        }
    }

    if (const auto pair = FindOverlappingRelations(relations)) {
        return {false,
                QStringLiteral("关联“%1”和“%2”存在包含关系！")
                    .arg(CodesText(relations[pair->second]), CodesText(relations[pair->first]))};
    }
    const CodeItems uncovered = FindUncoveredItems(items, relations);
    if (uncovered.isEmpty()) return {true, QStringLiteral("此项数据关联已定义完备！")};
    QString text = QStringLiteral("数据源文件“%1”中的下列数据项：\n\n\t").arg(dataSet.Name());
    // At most 10 items are listed; from 11 on a line of dots follows them.
    for (int i = 0; i < uncovered.size() && i < 10; ++i) text += CodesText(uncovered[i]) + "\n\t";
    if (uncovered.size() > 10) text += QStringLiteral("…………\n\t");
    text += QStringLiteral("\n\t没有包含在关联表内！");
    return {false, text};
}
