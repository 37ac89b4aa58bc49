#pragma once
// The per-user program settings: the last opened year data file and operator, the root folder
// of the account sets and how the login is offered. They live in the settings key
// "Software\ZiVezer\<internal name>\<version text>", which also holds the module tab labels.

#include <QString>

#include "platform/io/SettingsKey.h"

QString ProgramSettingsKeyPath(const QString& internalName, const QString& versionText);
// The key of the running product (its identity as the application object holds it).
platform::io::SettingsKey ProgramSettingsKey();

// Reads "DataDir", "Opno", "RootDir", "IsFileDialogOpenMode" and "ListStyle" in this order and
// stops at the first that cannot be read; what was read before it is kept. 1 only when all five
// were read.
int ReadProgramSettings(QString& filePath, QString& operatorNo, const QString& internalName,
                        const QString& versionText, QString& rootFolder, int& openMode,
                        int& listStyle);
// Writes the five values; stops at the first failure. 1 only when all five were written.
int WriteProgramSettings(const QString& filePath, const QString& operatorNo,
                         const QString& internalName, const QString& versionText,
                         const QString& rootFolder, int openMode, int listStyle);
