#pragma once
// CRegistryKey: one open key of the user's settings (the registry of the system's own platform,
// kept by platform::io::SettingsKey under the same key paths and value names). The operations
// return the registry's error codes and never show anything.

#include <QString>
#include <optional>

#include "core/text/TextArray.h"
#include "platform/io/SettingsKey.h"

class CRegistryKey {
public:
    // Registry error codes.
    static constexpr long kSuccess = 0;
    static constexpr long kFileNotFound = 2;   // the key or value does not exist
    static constexpr long kInvalidHandle = 6;  // no key is open

    CRegistryKey() = default;
    virtual ~CRegistryKey() { Close(); }
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Opens the key at the path under the current user ("Software\ZiVezer\QvListCtrl\…"),
    // closing a key that is open; kFileNotFound when the key does not exist.
    long Open(const QString& keyPath);
    // Closes the key when one is open; always kSuccess.
    long Close();
    bool IsOpen() const { return m_key.has_value(); }

    // Reads a string value of the held key; the text is left as it was when the value is missing.
    // A value holding a zero character ends there.
    long QueryString(const QString& valueName, QString& text) const;
    // Empties both arrays, then reads every value of the subkey (the held key itself for an empty
    // subkey): the values into the first array, their names into the second. Numbered names come
    // first in numeric order ("2" before "10"), other names follow.
    long EnumValues(CTextArray& values, CTextArray& names, const QString& subkey) const;

private:
    std::optional<platform::io::SettingsKey> m_key;
};
