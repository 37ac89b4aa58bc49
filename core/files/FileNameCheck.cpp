/*
 * Takes a typed path apart into a root and the rest behind it, derives title and extension from
 * the last component, and can create the folders the path names. SplitPath does the parsing for
 * both the constructor and CreateFolders and fills in drive and server on the way. The outcome is
 * kept in m_status: it starts as kValidName, a step that finds a problem overwrites it, and
 * CheckExisting and the folder loop go on only while it is still valid. GetStatusText turns that
 * code into a message.
 */
#include "core/files/FileNameCheck.h"

#include <QDir>
#include <QFileInfo>

#include "platform/io/FileAttributes.h"
#include "platform/io/Paths.h"

namespace {

constexpr QChar kPathSeparator = u'\\';

bool ContainsAnyOf(const QString& text, const QString& characters) {
    for (QChar ch : characters)
        if (text.contains(ch)) return true;
    return false;
}

// Characters no path may hold, and the same with the drive colon for the part behind the root.
const QString kForbidden = QStringLiteral("?*|<>\"");
const QString kForbiddenInRest = QStringLiteral(":?*|<>\"");

// True for a file as well as a folder.
bool Exists(const QString& path) {
    return platform::io::FileAttributes(path) != platform::io::INVALID_FILE_ATTRIBUTES;
}

}  // namespace

CFileNameCheck::CFileNameCheck(const QString& path) : m_path(path), m_status(kValidName) {
    QString root;
    QString rest;
    // Title and extension stay empty here. An unknown drive or a missing share does not stop the
    // split, so those paths still get both.
    if (!SplitPath(path, root, rest)) return;
    // The drive colon went into the root, so one found here is a second: "C:\a:b" leaves "a:b" and
    // is refused.
    if (ContainsAnyOf(rest, kForbiddenInRest)) {
        m_status = kForbiddenCharacter;
        return;
    }
    // Only a "." in the last component starts an extension.
    const QString name = rest.mid(rest.lastIndexOf(kPathSeparator) + 1);
    // The last dot counts: "C:\a.b\x.tar.gz" gives title "x.tar" and extension "gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    m_extension = dot < 0 ? QString() : name.mid(dot + 1);
    m_title = dot < 0 ? name : name.left(dot);
}

// Writes m_status only when something is wrong, so the caller must set kValidName first. True
// means root and rest are usable, not that the status is valid.
bool CFileNameCheck::SplitPath(const QString& path, QString& root, QString& rest) {
    root.clear();
    rest.clear();
    if (path.isEmpty()) {
        m_status = kEmptyName;
        return false;
    }
    if (ContainsAnyOf(path, kForbidden)) {
        m_status = kForbiddenCharacter;
        return false;
    }
    // From here on only "\" needs testing; m_path keeps the typed form.
    const QString p = QString(path).replace(u'/', kPathSeparator);

    if (p.startsWith(QStringLiteral("\\\\"))) {  // \\server\share\rest
        QString remaining = p.mid(2);
        if (remaining.contains(QStringLiteral("\\\\")) || remaining.startsWith(kPathSeparator)) {
            m_status = kForbiddenCharacter;
            return false;
        }
        qsizetype slash = remaining.indexOf(kPathSeparator);
        if (slash < 0) {
            m_server = remaining;
            root = QStringLiteral("\\\\") + m_server;
            m_status = kNoShare;
            return true;
        }
        m_server = remaining.left(slash);
        root = QStringLiteral("\\\\") + m_server + kPathSeparator;
        remaining = remaining.mid(slash + 1);
        slash = remaining.indexOf(kPathSeparator);
        // The share takes the place of the drive: "\\srv\data\x\y.txt" gives server "srv", drive
        // "data", root "\\srv\data\" and rest "x\y.txt".
        m_drive = slash < 0 ? remaining : remaining.left(slash);
        root += slash < 0 ? remaining : remaining.left(slash + 1);
        rest = slash < 0 ? QString() : remaining.mid(slash + 1);
        if (!Exists(root)) m_status = kInvalidDrive;
        return true;
    }
    if (p == QStringLiteral(".")) {
        root = QStringLiteral(".\\");
    } else if (p.startsWith(kPathSeparator)) {
        root = p.left(1);
        rest = p.mid(1);
    } else if (p.startsWith(QStringLiteral(".\\")) || p == QStringLiteral("..")) {
        root = p.left(2);
        rest = p.mid(2);
    } else if (p.startsWith(QStringLiteral("..\\"))) {
        root = p.left(3);
        rest = p.mid(3);
    } else if (p.startsWith(u'.')) {
        // The accepted dot forms must be tested before this branch, which refuses what is left,
        // such as ".cfg" or "...".
        m_status = kForbiddenCharacter;
        return false;
    } else if (const qsizetype colon = p.indexOf(u':'); colon < 0) {
        root = QStringLiteral(".\\");
        rest = p;
    } else {
        m_drive = p.left(colon);
        // "C:DATA" and "C:\DATA" both become root "C:\" and rest "DATA", so a path without the
        // separator is taken from the drive's root.
        root = p.left(colon + 1) + kPathSeparator;
        rest = p.mid(colon + 1);
        if (rest.startsWith(kPathSeparator)) rest.remove(0, 1);
        if (!Exists(root)) m_status = kInvalidDrive;
    }
    return true;
}

int CFileNameCheck::GetStatusText(QString& text) const {
    switch (m_status) {
        case kEmptyName:
            text = QStringLiteral("文件名为空！");
            break;
        case kValidName:
            text = QStringLiteral("文件名正确！");
            break;
        case kExistingFile:
            text = QStringLiteral("文件名已存在！");
            break;
        case kNotLocal:
            text = QStringLiteral("非本机文件名！");
            break;
        case kInvalidDrive:
            text = QStringLiteral("文件名中含有无效驱动器名！");
            break;
        case kNoShare:
            text = QStringLiteral("文件名无驱动器名！");
            break;
        case kFolderExists:
            text = QStringLiteral("此文件夹已经存在！");
            break;
        case kForbiddenCharacter:
            text = QStringLiteral("文件名不能包含以下字母！\n\n\t/?*|<>\"");
            break;
        case kNoCurrentPath:
            text = QStringLiteral("当前路径不存在！");
            break;
        case kNoParentFolder:
            text = QStringLiteral("此文件夹的父文件夹不存在！");
            break;
        case kSyntaxError:
            text = QStringLiteral("文件名语法出错！");
            break;
        case kDiskFull:
            text = QStringLiteral("磁盘空间不够！");
            break;
        case kIsExistingFile:
            text = QStringLiteral("不是一个文件夹而是一个已存在的文件！");
            break;
        case kCreateFolderFailed:
            text = QStringLiteral("创建文件夹失败！");
            break;
        default:
            text.clear();
            break;
    }
    return m_status;
}

void CFileNameCheck::CheckExisting() {
    // An earlier problem is kept, not overwritten.
    if (m_status != kValidName) return;
    const uint32_t attributes = platform::io::FileAttributes(m_path);
    if (attributes != platform::io::INVALID_FILE_ATTRIBUTES &&
        !(attributes & platform::io::FILE_ATTRIBUTE_DIRECTORY))
        m_status = kExistingFile;
}

void CFileNameCheck::CreateFolders(const QString& path) {
    m_status = kValidName;
    QString root;
    QString rest;
    // The result can be ignored because each false return also sets a status other than
    // kValidName, which the test below catches.
    SplitPath(path, root, rest);
    CheckExisting();
    if (m_status != kValidName) return;
    if (ContainsAnyOf(rest, kForbiddenInRest)) {
        m_status = kForbiddenCharacter;
        return;
    }
    // Parents come first, since mkdir makes one level only: "C:\A\B" tries "C:\A\", then "C:\A\B".
    // Taking the separator along shortens the rest on every pass, which ends the loop.
    while (!rest.isEmpty()) {
        const qsizetype slash = rest.indexOf(kPathSeparator);
        const qsizetype take = slash < 0 ? rest.size() : slash + 1;
        root += rest.left(take);
        rest.remove(0, take);
        if (!Exists(root) && !QDir().mkdir(platform::io::NormalizePath(root))) {
            // Folders made in earlier passes stay.
            m_status = kCreateFolderFailed;
            return;
        }
    }
}
