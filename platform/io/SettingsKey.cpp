/*
 * Reads and writes string values in one INI file through QSettings, addressed by key path. A
 * SettingsKey holds only its normalised path; each operation opens the settings anew, so making a
 * key object touches nothing on disk. Changes are synced before the method returns, and its result
 * tells whether that worked.
 */
#include "platform/io/SettingsKey.h"

#include <QSettings>

namespace platform::io {
namespace {

// Returned as a temporary because QSettings cannot be copied or moved; a named local would not
// compile.
QSettings OpenSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZiVezer"),
                     QStringLiteral("kavo"));
}

bool ValidValueName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

bool Flush(QSettings& settings) {
    // sync writes the file now, so status can report the outcome to the caller.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

QString SettingsFilePath() {
    return OpenSettings().fileName();
}

SettingsKey::SettingsKey(const QString& keyPath) {
    // Empty parts are dropped: "\Software\\Kavo\" becomes "Software/Kavo", and a path of
    // separators alone gives the root.
    const QStringList parts = QString(keyPath).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    path_ = parts.join(u'/');
}

SettingsKey SettingsKey::Subkey(const QString& name) const {
    return SettingsKey(path_ + u'/' + name);
}

bool SettingsKey::Exists() const {
    QSettings settings = OpenSettings();
    settings.beginGroup(path_);
    return !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
}

std::optional<QString> SettingsKey::ReadString(const QString& name) const {
    if (!ValidValueName(name)) return std::nullopt;
    QSettings settings = OpenSettings();
    settings.beginGroup(path_);
    const QVariant value = settings.value(name);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

bool SettingsKey::WriteString(const QString& name, const QString& value) {
    if (!ValidValueName(name)) return false;
    QSettings settings = OpenSettings();
    settings.beginGroup(path_);
    settings.setValue(name, value);
    return Flush(settings);
}

QStringList SettingsKey::ValueNames() const {
    QSettings settings = OpenSettings();
    settings.beginGroup(path_);
    return settings.childKeys();
}

bool SettingsKey::DeleteValue(const QString& name) {
    if (!ValidValueName(name)) return false;
    QSettings settings = OpenSettings();
    settings.beginGroup(path_);
    // QSettings removes a missing name silently, so its presence is checked first.
    if (!settings.childKeys().contains(name)) return false;
    settings.remove(name);
    return Flush(settings);
}

bool SettingsKey::DeleteKey() {
    // With an empty path, remove would erase all the settings, so the root key is refused.
    if (path_.isEmpty() || !Exists()) return false;
    QSettings settings = OpenSettings();
    settings.remove(path_);
    return Flush(settings);
}

}  // namespace platform::io
