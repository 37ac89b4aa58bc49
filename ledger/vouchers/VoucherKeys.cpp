/*
 * Turns each registered column list into month column, number column and remainder, the parts
 * MarkVoucher builds its updates from.
 */
#include "ledger/vouchers/VoucherKeys.h"

#include "core/session/KeyReferences.h"

std::vector<KeyReference> VoucherReferences(const QString& key) {
    std::vector<KeyReference> references;
    for (const KeyReferenceTable& table : KeyReferencesOf(key)) {
        const QString& list = table.columns;
        const int comma = list.indexOf(',');
        // Drops a list with nothing after its first comma; "TT,CER,MK" gives TT, CER and MK.
        if (comma < 0 || comma + 1 >= list.size()) continue;
        const QString rest = list.mid(comma + 1);
        const int next = rest.indexOf(',');
        references.push_back({table.table, list.left(comma).trimmed(),
                              (next < 0 ? rest : rest.left(next)).trimmed(),
                              next < 0 ? QString() : rest.mid(next + 1).trimmed()});
    }
    return references;
}
