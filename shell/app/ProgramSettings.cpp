/*
 * Loads and stores the program settings as text values under one settings key. Reading and writing
 * build the same path from the internal name and version text, so both must be given the same pair
 * to meet the same values. Numbers are written as decimal text and scanned back on reading.
 */
#include "shell/app/ProgramSettings.h"

#include <optional>

#include "core/text/ScanInt.h"
#include "shell/app/SystemApp.h"

namespace {

// A number value read as "%d" reads it: a text without a leading number leaves the value.
bool ReadNumber(const platform::io::SettingsKey& key, const QString& name, int& value) {
    const std::optional<QString> text = key.ReadString(name);
    if (!text) return false;
    const QByteArray bytes = text->toLatin1();
    std::size_t pos = 0;
    // Text without a number still counts as read, so ReadProgramSettings goes on to the next
    // value.
    ScanInt(std::string_view(bytes.constData(), std::size_t(bytes.size())), pos, 0, value);
    return true;
}

bool ReadText(const platform::io::SettingsKey& key, const QString& name, QString& value) {
    const std::optional<QString> text = key.ReadString(name);
    if (!text) return false;
    value = *text;
    return true;
}

}  // namespace

QString ProgramSettingsKeyPath(const QString& internalName, const QString& versionText) {
    // Both parts are filled in by one arg call, so a "%2" inside the internal name is not
    // replaced.
    return QStringLiteral("Software\\ZiVezer\\%1\\%2").arg(internalName, versionText);
}

platform::io::SettingsKey ProgramSettingsKey() {
    const CSystemApp* app = AfxGetApp();
    // AfxGetApp gives null while no application object exists; the path then gets empty parts.
    return platform::io::SettingsKey(
        app ? ProgramSettingsKeyPath(app->GetInternalName(), app->GetVersionText())
            : ProgramSettingsKeyPath(QString(), QString()));
}

int ReadProgramSettings(QString& filePath, QString& operatorNo, const QString& internalName,
                        const QString& versionText, QString& rootFolder, int& openMode,
                        int& listStyle) {
    const platform::io::SettingsKey key(ProgramSettingsKeyPath(internalName, versionText));
    // A missing key leaves all the caller's values untouched.
    if (!key.Exists()) return 0;
    // If "RootDir" is missing, filePath and operatorNo are already replaced, while rootFolder,
    // openMode and listStyle keep the caller's values.
    const bool all = ReadText(key, QStringLiteral("DataDir"), filePath) &&
                     ReadText(key, QStringLiteral("Opno"), operatorNo) &&
                     ReadText(key, QStringLiteral("RootDir"), rootFolder) &&
                     ReadNumber(key, QStringLiteral("IsFileDialogOpenMode"), openMode) &&
                     ReadNumber(key, QStringLiteral("ListStyle"), listStyle);
    return all ? 1 : 0;
}

int WriteProgramSettings(const QString& filePath, const QString& operatorNo,
                         const QString& internalName, const QString& versionText,
                         const QString& rootFolder, int openMode, int listStyle) {
    platform::io::SettingsKey key(ProgramSettingsKeyPath(internalName, versionText));
    // Nothing is rolled back: a failure at "ListStyle" leaves the three values before it stored
    // and "RootDir" unwritten.
    const bool all =
        key.WriteString(QStringLiteral("DataDir"), filePath) &&
        key.WriteString(QStringLiteral("Opno"), operatorNo) &&
        key.WriteString(QStringLiteral("IsFileDialogOpenMode"), QString::number(openMode)) &&
        key.WriteString(QStringLiteral("ListStyle"), QString::number(listStyle)) &&
        key.WriteString(QStringLiteral("RootDir"), rootFolder);
    return all ? 1 : 0;
}
