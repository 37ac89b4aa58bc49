#pragma once
// The mark of a staging folder (ReplacingFileSet.h) whose program still lives: a lock on the file
// ".held" inside it, an open-file-description lock of the kernel, as the program's other byte
// locks are (FileUseLock.h), which the kernel drops when the program ends however it ends. A
// program clears another's staging folder away only while it holds that lock itself, so that it
// never touches the files of a program at work, and finds a killed program's folder free.
//
//   StagingHold hold;
//   if (hold.TakeNew(made) != StagingHold::Taken) ...      // made by this program: use another
//   if (hold.TakeLeft(found) == StagingHold::Taken) ...    // its program is gone: clear it away
//
// The program that made the folder makes the file with O_EXCL: when a program clearing folders
// away was first (it made the file, or removed the folder), the folder is not the maker's to use.
// A holder checks after locking that the name still leads to the file it locked: one whose file
// was removed and made anew holds nothing. Nothing here needs hard links or unnamed files, which
// the shared folders of virtual machines and the mounts of Windows shares lack. Where the file
// system takes no byte locks at all, a folder is the maker's and nobody clears it away: whether
// its program lives cannot be told there.

#include <QString>

class StagingHold {
public:
    enum Result {
        Taken,   // this object holds the folder
        Held,    // another program holds it, or took it first, or no lock can tell: hands off
        Failed,  // the hold's file cannot be made or opened (errno)
    };

    StagingHold() = default;
    ~StagingHold();
    StagingHold(const StagingHold&) = delete;
    StagingHold& operator=(const StagingHold&) = delete;

    // The hold's file inside a staging folder: a name the folder keeps for itself.
    static QString FileName();

    // Marks the folder this program has just made as its own.
    Result TakeNew(const QString& folder);
    // Takes the folder another program made, if that program no longer holds it. In a folder
    // this user may not write, the file is locked for reading, which a living holder refuses too.
    Result TakeLeft(const QString& folder);
    // Removes the hold's file and keeps the lock until Release: the step before the folder goes.
    // FALSE with errno set when it stays.
    bool RemoveFile();
    void Release();

private:
    Result Lock(int fd, short type, const QByteArray& path);

    int m_fd = -1;
    QByteArray m_path;
};
