#pragma once
// A file of an exchange folder is outside input: it is opened by a name of the folder itself
// (none holding "/", so never "../x" nor an absolute path), never through a link, never waiting
// on a pipe or a device (O_NONBLOCK), and taken only when it is a regular file. A pipe would hold
// the import before any question, and a link or a path would import another folder's data.
//
//   QFile file;
//   const StdInterfaceFileKind kind = OpenStdInterfaceFile(path, file);
//   if (kind != StdInterfaceFileKind::Regular) refuse(StdInterfaceFileProblem(kind, error));
//
// What the check passed before the user is asked is what the import reads after the answer: while
// a StdInterfaceCheckedFiles lives, each file opened is recorded (device, inode, size and a digest
// of its bytes) until Hold; from then on a file that is not the one recorded is refused, and so is
// one never recorded, at its opening; one rewritten in place to the same size, which no time stamp
// tells for sure (a rewrite in the tick of the check leaves the time of change as it was), is
// refused by its reader when the bytes it read do not give the digest recorded.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <map>

// The digest of a data file's bytes, taken as the check opens it and as the import reads it.
inline constexpr QCryptographicHash::Algorithm kStdInterfaceDigest = QCryptographicHash::Sha1;

enum class StdInterfaceFileKind {
    Regular,
    Missing,
    Folder,
    Link,
    Special,     // a pipe, a device or a socket
    BadName,     // empty, ".", "..", or holding "/"
    Unreadable,  // the system refused to open it
    Changed,     // not the file checked before the question
};

// Whether a data file's name names a file of the folder itself.
bool IsStdInterfaceFolderName(const QString& name);

// Opens the file at `path` (a folder and a name of it, the name checked by the caller) for
// reading into `file`, which then owns the descriptor and is open only for Regular. `error` takes
// the system's words when it refused the open.
StdInterfaceFileKind OpenStdInterfaceFile(const QString& path, QFile& file,
                                          QString* error = nullptr);
// The name in the folder, opened as above and closed again; BadName for a name not of the folder.
StdInterfaceFileKind StdInterfaceFolderFileKind(const QString& folder, const QString& name,
                                                QString* error = nullptr);

// What is wrong with a file of the kind, said after its name ("不存在"); empty for Regular.
QString StdInterfaceFileProblem(StdInterfaceFileKind kind, const QString& error = QString());

class StdInterfaceCheckedFiles {
public:
    // Lives from before the check of the folder to the end of the import; one at a time.
    StdInterfaceCheckedFiles();
    ~StdInterfaceCheckedFiles();
    StdInterfaceCheckedFiles(const StdInterfaceCheckedFiles&) = delete;
    StdInterfaceCheckedFiles& operator=(const StdInterfaceCheckedFiles&) = delete;

    // The files recorded so far are the only ones read from now on, each as it was recorded.
    void Hold() { m_held = true; }

    bool Held() const { return m_held; }

    // The live object, or null.
    static StdInterfaceCheckedFiles* Active();

    struct Identity {
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = 0;
        bool operator==(const Identity&) const = default;
    };
    // Records the file opened at the path, `fd` its descriptor, and the digest of its bytes
    // before Hold; after it, whether it is the one recorded.
    bool Agrees(const QString& path, const Identity& identity, int fd);
    // The digest recorded of the file at the path; empty when none is.
    QByteArray Digest(const QString& path) const;

private:
    struct Recorded {
        Identity identity;
        QByteArray digest;
    };
    std::map<QString, Recorded> m_files;
    bool m_held = false;
};
