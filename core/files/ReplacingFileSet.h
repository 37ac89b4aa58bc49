#pragma once
// Files that replace the files of their names in a folder all together or not at all, for a set
// that a reader takes as one: an index and the data files it names. They are written whole into a
// folder of their own inside the folder (Staging(), a hidden folder the set removes again), and
// Place moves them to their names, the index last. Before any of them moves, the folder's index
// steps aside, so that the folder holds no index until the new one takes its name: a reader that
// begins with the index never finds it beside files of another writing, whenever the program
// stops. What the names held is kept until the new index has its name; when a move fails, every
// name gets back what it held, the index last.
//
//   ReplacingFileSet files(folder);
//   if (!files.Open()) ...                          // errno: nothing can be written there
//   WriteGbkTextFile(files.Staging() + "/Format.int", index); ...
//   if (!files.Place("Format.int")) ... files.FailedName() ... files.Restored() ...
//
// Names are moved, never followed: a link under a name is replaced as a link and the file it
// points to is never touched. A name that is a folder is refused before anything moves. A file
// that a name held gives the new file its mode, owner and group.

#include <QString>

class ReplacingFileSet {
public:
    explicit ReplacingFileSet(const QString& folder);
    // Removes the staging folder and what it holds: the files of a set not placed, the files the
    // names held before a set was placed. What could not be put back stays there.
    ~ReplacingFileSet();
    ReplacingFileSet(const ReplacingFileSet&) = delete;
    ReplacingFileSet& operator=(const ReplacingFileSet&) = delete;

    // Makes the staging folder; FALSE with errno set when the folder takes none.
    bool Open();
    // Where the files are written, each under the name it is to take in the folder.
    const QString& Staging() const { return m_staging; }

    // Moves every file written into the staging folder to its name in the folder, `index` last.
    // FALSE when one cannot take its name (or the index was not written): FailedName() and
    // Error() say which and why, and the names hold what they held (Restored()) unless putting
    // them back failed as well, when the folder is left without an index and what the names held
    // stays in the staging folder.
    bool Place(const QString& index);

    const QString& FailedName() const { return m_failedName; }
    int Error() const { return m_error; }
    bool Restored() const { return m_restored; }

private:
    bool Fail(const QString& name, int error);

    QString m_folder;
    QString m_staging;
    QString m_failedName;
    int m_error = 0;
    bool m_restored = true;
};
