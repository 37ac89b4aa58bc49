#pragma once
// A file written whole or not at all: the bytes go into a new file beside the name, which takes
// the name only on commit, flushed to the disk and in one rename, so that a failure or a crash at
// any moment leaves what the name held before. Unlike QSaveFile it replaces the name itself: a
// link under the name is replaced as a link, and the file it points to is never written (a link
// planted under a name the program writes, such as the copy a restore keeps, must not make it
// overwrite another file). A file that the name held keeps its mode, owner and group.
//
//   ReplacingFile file(path);
//   if (!file.open(QIODevice::WriteOnly)) ...      // a folder, a file this user may not write
//   file.write(bytes);
//   if (!file.commit()) ... file.NoRoom() ...      // the name holds what it held
//
// The file is written from the start to the end. A write the disk refused is never forgotten: the
// write that met it and every later one return -1, and commit refuses, so that a file with a gap
// (a full disk that had room again, an I/O error of one block) never takes the name.

#include <sys/types.h>

#include <QFile>
#include <QString>
#include <memory>

class ReplacingFile : public QFile {
public:
    explicit ReplacingFile(const QString& path);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the new file to write into (it has no name until commit where the file system and a
    // mounted /proc allow, so that a program killed while writing leaves nothing). Write modes
    // only. FALSE, with the reason in errorString(), when the name is a folder or a file this
    // user may not write, or no file can be made beside it.
    bool open(OpenMode mode) override;
    // Writes out what is held back before moving (a file written out of order).
    bool seek(qint64 offset) override;
    // Gives the written file, flushed to the disk, the name. FALSE, the name as it was and the new
    // file gone, when a write, the flush or the rename failed. (Whoever needs the new name itself
    // to survive a power failure flushes the folder too: SyncFolderToDisk.)
    bool commit();
    // Gives up: the new file goes, the name keeps what it held.
    void cancelWriting();

    // Whether the last failure was the lack of room on the disk (full, a quota, a file larger
    // than the file system takes).
    bool NoRoom() const;
    // The name the file takes on commit.
    QString TargetName() const { return m_target; }

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    // Writes the bytes held back; FALSE, the failure kept, when the disk refuses them.
    bool WriteHeld();
    // Writes the bytes to the new file through the write call; FALSE with the failure kept.
    bool WriteThrough(const char* data, qint64 size);
    // Closes and removes the new file.
    void Discard();
    bool Fail(int error);

    QString m_target;
    QString m_named;                 // the new file's name while it has one
    std::unique_ptr<char[]> m_held;  // written and not yet handed to the system
    qint64 m_heldSize = 0;           // how much of m_held that is
    int m_error = 0;                 // the first failure, kept until the file is given up
};

// The calls beneath the new file's bytes: write(2) and fsync(2) on its descriptor, with the name
// the file is to take. Tests put their own beneath to make a write or a sync fail where they
// choose (a full disk, an I/O error); returns the calls used until now. A null call puts the
// system's back.
struct ReplacingFileCalls {
    ssize_t (*write)(const QString& target, int fd, const void* data, size_t size) = nullptr;
    int (*sync)(const QString& target, int fd) = nullptr;
};
ReplacingFileCalls SetReplacingFileCallsForTests(ReplacingFileCalls calls);
