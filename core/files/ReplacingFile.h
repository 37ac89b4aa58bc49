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

#include <QFile>
#include <QString>

class ReplacingFile : public QFile {
public:
    explicit ReplacingFile(const QString& path);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the new file to write into (it has no name until commit where the file system allows,
    // so that a program killed while writing leaves nothing). Write modes only. FALSE, with the
    // reason in errorString(), when the name is a folder or a file this user may not write, or
    // no file can be made beside it.
    bool open(OpenMode mode) override;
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

private:
    // Closes and removes the new file.
    void Discard();
    bool Fail(int error);

    QString m_target;
    QString m_named;  // the new file's name while it has one
    int m_error = 0;
};
