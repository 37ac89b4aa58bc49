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
//   ... hold.Remove(found) ...                             // the step before the folder goes
//
// The folders are given as descriptors opened without following links. The program that made the
// folder makes the file with O_EXCL, and only it makes one: a folder without the file (a person's
// folder of a look-alike name, or one whose maker died before marking it) is nobody's to clear,
// unless it holds nothing at all (ReplacingFileSet.h).
// A holder checks after locking that the name still leads to the file it locked: one whose file
// was removed holds nothing. Nothing here needs hard links or unnamed files, which the shared
// folders of virtual machines and the mounts of Windows shares lack. Where the file system takes
// no byte locks at all, a folder is the maker's and nobody clears it away: whether its program
// lives cannot be told there.

#include <QString>

class StagingHold {
public:
    enum Result {
        Taken,   // this object holds the folder
        Held,    // another program holds it, or took it first, or it has no hold file, or no
                 // lock can tell: hands off
        Failed,  // the hold's file cannot be made or opened (errno)
    };

    StagingHold() = default;
    ~StagingHold();
    StagingHold(const StagingHold&) = delete;
    StagingHold& operator=(const StagingHold&) = delete;

    // The hold's file inside a staging folder: a name the folder keeps for itself.
    static QString FileName();

    // Marks the folder this program has just made (`folder`, a descriptor of it) as its own.
    Result TakeNew(int folder);
    // Takes the folder another program made, if its hold file is there, a regular file, and that
    // program no longer holds it. In a folder this user may not write, the file is locked for
    // reading, which a living holder refuses too.
    Result TakeLeft(int folder);
    // Lets the lock go, then removes the hold's file from the folder (its descriptor): a file
    // removed while a descriptor holds it open stays on a FUSE or NFS mount, under a hidden name,
    // until that is closed, and its folder could not go. FALSE with errno set when the file stays.
    bool Remove(int folder);
    void Release();

private:
    Result Lock(int fd, short type, int folder);

    int m_fd = -1;
};
