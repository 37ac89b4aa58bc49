#pragma once
// The two halves of the completeness check of a relation category, kept apart from the messages
// so that they can be run on large lists: the first pair of relations where one lies within the
// other, and the data-set items (each one text per code column) that no relation covers.
//
// Lists of one item per warehouse and goods item reach hundreds of thousands of items, so the
// items are never compared pairwise: each column is sorted once, and the codes within a code are
// a contiguous range of that order (the code itself and those that begin with it and "-").

#include <QList>
#include <QStringList>
#include <optional>
#include <utility>

using CodeItems = QList<QStringList>;

// The first pair (j, k), j < k in the order given, of which one row lies within the other in
// every column; none when the relations do not overlap.
std::optional<std::pair<int, int>> FindOverlappingRelations(const CodeItems& relations);

// The lowest-level items of the list (an item within which another item of the list lies, or
// that is listed twice, goes) that lie within no relation, in list order. With `comparisons`, the
// codes compared on the way (by the sorts, the searches and each code looked at) are added to
// it: the work counted, whatever the machine's speed, shows it growing with the items and not
// with their pairs.
CodeItems FindUncoveredItems(const CodeItems& items, const CodeItems& relations,
                             qint64* comparisons = nullptr);
