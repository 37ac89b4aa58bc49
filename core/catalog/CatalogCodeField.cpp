#include "core/catalog/CatalogCodeField.h"

namespace {

QString PrefixOf(const QString& parentCode) {
    return parentCode.isEmpty() ? QString() : parentCode + QLatin1Char('-');
}

}  // namespace

CatalogCodeField NewCatalogCodeField(const QString& parentCode, const QString& nextChildCode,
                                     int codeLength) {
    CatalogCodeField field;
    field.prefix = PrefixOf(parentCode);
    field.maxLength = codeLength - int(field.prefix.size());
    field.text =
        nextChildCode.mid(nextChildCode.lastIndexOf(QLatin1Char('-')) + 1).right(field.maxLength);
    return field;
}

CatalogCodeField StoredCatalogCodeField(const QString& parentCode, const QString& code,
                                        int deepestLength, int codeLength) {
    CatalogCodeField field;
    field.prefix = PrefixOf(parentCode);
    field.text = code.mid(field.prefix.size());
    // The field holds the code's own segment only: it may grow by what the deepest code below it
    // leaves of a whole code's characters.
    field.maxLength = int(field.text.size()) + codeLength - deepestLength;
    return field;
}
