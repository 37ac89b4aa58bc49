#pragma once
// CFileNameCheck: takes a file or folder path typed by the user apart, keeps a status code with a
// fixed message for it, tells whether the path names an existing file, and creates the missing
// folders of a folder path. "\" and "/" are both separators; a path without a root ("DATA\NEW")
// is taken in the current folder.

#include <QString>

class CFileNameCheck {
public:
    // Status codes; GetStatusText gives their messages.
    enum Status {
        kEmptyName = 0,
        kValidName = 1,
        kExistingFile = 2,
        kNotLocal = 3,
        kInvalidDrive = 4,
        kNoShare = 5,
        kFolderExists = 6,
        kForbiddenCharacter = -1,
        kNoCurrentPath = -2,
        kNoParentFolder = -3,
        kSyntaxError = -4,
        kDiskFull = -5,
        kIsExistingFile = -20,
        kCreateFolderFailed = -21,
    };

    CFileNameCheck() = default;
    explicit CFileNameCheck(const QString& path);
    virtual ~CFileNameCheck() = default;

    // The message of the current status (empty for a code without one); returns the status.
    int GetStatusText(QString& text) const;
    // With a valid name: status 2 when the path names an existing entry that is not a folder.
    void CheckExisting();
    // Creates every missing folder of the path (the checker's own path), the last component
    // included. Stops with status -21 at the first folder that cannot be created.
    void CreateFolders(const QString& path);

    const QString& GetPath() const { return m_path; }
    const QString& GetExtension() const { return m_extension; }
    const QString& GetTitle() const { return m_title; }
    const QString& GetDrive() const { return m_drive; }
    const QString& GetServer() const { return m_server; }
    int GetStatus() const { return m_status; }

private:
    // Splits the path into root and rest, setting drive, server and the status where the path's
    // form decides it; false when the rest is not to be looked at (empty or forbidden path).
    bool SplitPath(const QString& path, QString& root, QString& rest);

    QString m_path;
    QString m_extension;
    QString m_title;
    QString m_drive;
    QString m_server;
    int m_status = kEmptyName;
};
