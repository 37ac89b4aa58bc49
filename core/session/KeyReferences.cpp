/*
 * Keeps one process-wide list of owner and callback pairs and answers a key kind by calling the
 * callbacks in turn, joining the two parallel lists each fills into rows. The owner pointer is an
 * identity: it is compared, not dereferenced.
 */
#include "core/session/KeyReferences.h"

#include <algorithm>
#include <utility>

namespace {

struct Registered {
    const void* owner;
    KeyReferenceSource source;
};

std::vector<Registered>& Sources() {
    static std::vector<Registered> sources;
    return sources;
}

}  // namespace

void RegisterKeyReferences(const void* owner, KeyReferenceSource source) {
    std::vector<Registered>& sources = Sources();
    const auto found =
        std::find_if(sources.begin(), sources.end(),
                     [owner](const Registered& entry) { return entry.owner == owner; });
    // Replacing in place keeps the owner's position, so the order of the answers does not shift.
    if (found != sources.end())
        found->source = std::move(source);
    else
        sources.push_back({owner, std::move(source)});
}

void UnregisterKeyReferences(const void* owner) {
    std::erase_if(Sources(), [owner](const Registered& entry) { return entry.owner == owner; });
}

std::vector<KeyReferenceTable> KeyReferencesOf(const QString& key) {
    std::vector<KeyReferenceTable> found;
    for (const Registered& entry : Sources()) {
        CTextArray tables;
        CTextArray columns;
        entry.source(key, tables, columns);
        // Surplus entries of the longer list are dropped: three tables with two column lists give
        // two rows.
        for (int i = 0; i < tables.GetSize() && i < columns.GetSize(); ++i)
            found.push_back({tables.GetAt(i), columns.GetAt(i)});
    }
    return found;
}
