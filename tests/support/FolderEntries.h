#pragma once
// What a folder holds, hidden entries included, as comparable values: a file's bytes, "<folder>"
// for a folder and "<link>" for a link, never what it leads to. Tests compare a folder before and
// after an operation that must leave it as it was, or leave nothing behind.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <map>

using FolderEntries = std::map<QString, QByteArray>;

inline FolderEntries EntriesOfFolder(const QString& folder) {
    FolderEntries entries;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(entry.filePath());
        entries[entry.fileName()] = entry.isSymLink()                ? QByteArray("<link>")
                                    : entry.isDir()                  ? QByteArray("<folder>")
                                    : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                     : QByteArray("<unread>");
    }
    return entries;
}
