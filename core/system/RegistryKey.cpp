/*
 * Reads string values from settings keys and reports each outcome as a code. Open must succeed
 * before QueryString or EnumValues can read; until then, and after Close, they return
 * kInvalidHandle.
 */
#include "core/system/RegistryKey.h"

#include <algorithm>

#include "core/text/IntegerText.h"

namespace {

long ReadString(const platform::io::SettingsKey& key, const QString& valueName, QString& text) {
    const std::optional<QString> value = key.ReadString(valueName);
    if (!value) return CRegistryKey::kFileNotFound;
    // The value ends at its first zero character, as a C string does. When the value is missing,
    // text keeps what it held.
    const qsizetype zero = value->indexOf(QChar(0));
    text = zero < 0 ? *value : value->left(zero);
    return CRegistryKey::kSuccess;
}

// The digits without leading zeros, so that numbers compare by length and then by digits.
QStringView Significant(const QString& digits) {
    // The last digit stays, so "007" gives "7" and "000" gives "0". The result is a view into
    // digits, which must outlive it.
    qsizetype start = 0;
    while (start + 1 < digits.size() && digits[start] == u'0') ++start;
    return QStringView(digits).mid(start);
}

bool IsNumbered(const QString& name) {
    return !name.isEmpty() && IsAllDigits(name);
}

// Numbered values (histories "1" to "50") in numeric order, then the others as the file has them.
QStringList InValueOrder(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Numbers go before other names, and two other names count as equal, so the stable sort
        // keeps their order: "10", "b", "2", "a" becomes "2", "10", "b", "a". Comparing digits
        // instead of converted numbers leaves no length that could overflow.
        if (!IsNumbered(a) || !IsNumbered(b)) return IsNumbered(a) && !IsNumbered(b);
        const QStringView x = Significant(a);
        const QStringView y = Significant(b);
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    return names;
}

}  // namespace

long CRegistryKey::Open(const QString& keyPath) {
    // Closed before the check, so a failed Open leaves no key rather than the former one.
    Close();
    platform::io::SettingsKey key(keyPath);
    if (!key.Exists()) return kFileNotFound;
    m_key = key;
    return kSuccess;
}

long CRegistryKey::Close() {
    m_key.reset();
    return kSuccess;
}

long CRegistryKey::QueryString(const QString& valueName, QString& text) const {
    if (!m_key) return kInvalidHandle;
    return ReadString(*m_key, valueName, text);
}

long CRegistryKey::EnumValues(CTextArray& values, CTextArray& names, const QString& subkey) const {
    // Emptied first, so that no earlier results remain after an error. An error midway leaves the
    // pairs read so far, each name at its value's index.
    values.RemoveAll();
    names.RemoveAll();
    if (!m_key) return kInvalidHandle;
    const platform::io::SettingsKey key = m_key->Subkey(subkey);
    if (!key.Exists()) return kFileNotFound;
    for (const QString& name : InValueOrder(key.ValueNames())) {
        QString value;
        if (const long error = ReadString(key, name, value); error != kSuccess) return error;
        values.Add(value);
        names.Add(name);
    }
    return kSuccess;
}
