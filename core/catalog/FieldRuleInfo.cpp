/*
 * Plain assignment of one column's rule, with both limits stored unchecked, so neither order nor
 * sign is enforced.
 */
#include "core/catalog/FieldRuleInfo.h"

void FieldRuleInfo::Set(const QString& caption, const QString& typeSpec, int firstLimit,
                        int secondLimit, int emptyAllowed) {
    m_caption = caption;
    m_typeSpec = typeSpec;
    m_firstLimit = firstLimit;
    m_secondLimit = secondLimit;
    m_emptyAllowed = emptyAllowed;
}
