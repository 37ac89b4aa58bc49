#pragma once
// One key of the user's settings, the counterpart of a registry key under HKEY_CURRENT_USER.
// The settings are one INI file in the user's configuration folder (organisation "ZiVezer"); the
// key path ("Software\ZiVezer\Kavo\A4.2标准") becomes the group path unchanged, its "\"
// separators written as the file's "/". Values are strings.
//
// Unlike registry keys, names are compared with regard to case, and a key exists only while it
// holds a value or a subkey with one. Value names holding "/" or "\" are refused: the file would
// read them as subkeys.

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::io {

// The settings file: <configuration folder>/ZiVezer/kavo.ini.
QString SettingsFilePath();

class SettingsKey {
public:
    explicit SettingsKey(const QString& keyPath);

    const QString& Path() const { return path_; }
    SettingsKey Subkey(const QString& name) const;

    bool Exists() const;

    // The value, or nothing when the key or the value is missing.
    std::optional<QString> ReadString(const QString& name) const;
    // Creates the key when missing. False when the name is refused or the file cannot be written.
    bool WriteString(const QString& name, const QString& value);

    QStringList ValueNames() const;

    // False when the value or key was missing or the file cannot be written.
    bool DeleteValue(const QString& name);
    // Deletes the key with its values and subkeys.
    bool DeleteKey();

private:
    QString path_;  // group path, "/"-separated, no leading or trailing "/"
};

}  // namespace platform::io
