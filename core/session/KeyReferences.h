#pragma once
// The tables through which modules keep keys of rows another module owns (an operator's number, a
// voucher's month and number): one list for the process, filled as the application registers its
// modules at start-up and read by the rules that delete, renumber or mark such a row and carry the
// references along. Each module answers for itself under a key kind ("OPR", "CERDIR_DELETE"):
//
//   RegisterKeyReferences(module, [module](const QString& key, CTextArray& tables,
//                                           CTextArray& columns) { ... });
//   for (const KeyReferenceTable& table : KeyReferencesOf(QStringLiteral("CERDIR_DELETE"))) ...
//   UnregisterKeyReferences(module);   // when the module goes

#include <QString>
#include <functional>
#include <vector>

#include "core/text/TextArray.h"

// One table of a module under a key kind and its column list as the module gives it
// ("YM,PZH" or "YM,PZH,SHR").
struct KeyReferenceTable {
    QString table;
    QString columns;
};

// Appends the module's tables and column lists under the key kind (nothing for a kind it does not
// keep).
using KeyReferenceSource =
    std::function<void(const QString& key, CTextArray& tables, CTextArray& columns)>;

// Adds the owner's source after the others, or replaces it where the owner is registered already.
void RegisterKeyReferences(const void* owner, KeyReferenceSource source);
void UnregisterKeyReferences(const void* owner);

// Every registered module's tables under the key kind, in registration order.
std::vector<KeyReferenceTable> KeyReferencesOf(const QString& key);
