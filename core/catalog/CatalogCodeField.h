#pragma once
// CatalogCodeField: how the edit dialog of a catalogue row shows the row's code. The parent's
// code and a dash stand before the field as a fixed prefix; the field holds the last segment,
// no longer than the characters of a whole code allow (14 for the business catalogues; for a
// stored row, with its deepest descendant's code still fitting after a rename).
//
//   const CatalogCodeField field = isNew
//       ? NewCatalogCodeField(parentCode, CFrd(type, parentCode).GetNextChildCode(db))
//       : StoredCatalogCodeField(parentCode, record.Code(), record.GetMaxCodeLength(db));

#include <QString>

// The longest code of the business catalogues.
inline constexpr int kCatalogCodeLength = 14;

struct CatalogCodeField {
    QString prefix;                      // the parent's code and a dash; empty at the top level
    QString text;                        // what the field starts with
    int maxLength = kCatalogCodeLength;  // how long the field's text may grow
};

// A new row under `parentCode`, offered the last segment of the parent's next child code, in a
// catalogue whose codes have at most `codeLength` characters.
CatalogCodeField NewCatalogCodeField(const QString& parentCode, const QString& nextChildCode,
                                     int codeLength = kCatalogCodeLength);

// The stored row `code` under `parentCode`, whose subtree's longest code has `deepestLength`
// characters.
CatalogCodeField StoredCatalogCodeField(const QString& parentCode, const QString& code,
                                        int deepestLength, int codeLength = kCatalogCodeLength);
