#pragma once
// Files that replace the files of their names in a folder all together or not at all, for a set
// that a reader takes as one: an index and the data files it names. They are written whole into a
// folder of their own inside the folder (Staging(), a hidden folder ".<8 hex digits>.part" that
// the set removes again), and Place moves them to their names, the index last. Before any of them
// moves, the folder's index steps aside, so that the folder holds no index until the new one takes
// its name: a reader that begins with the index never finds it beside files of another writing,
// whenever the program stops. What the names held is kept until the new index has its name; when
// a move fails, every name gets back what it held, the index last.
//
//   ReplacingFileSet files(folder);
//   if (!files.Recover("Format.int")) ... files.FailedName() ...  // what killed sets left
//   if (!files.Open()) ...                          // errno: nothing can be written there
//   WriteGbkTextFile(files.Staging() + "/Format.int", index); ...
//   if (!files.Place("Format.int")) ... files.FailedName() ... files.Restored() ...
//
// A program killed while it places a set leaves the folder without an index and the rest of the
// set in the staging folder. The staging folder is marked as held while its program lives
// (StagingHold.h); Recover, the first step of whatever next writes or reads the folder, puts back
// what a set left whose program is gone: the index taking its name is the moment a set is placed,
// so a set killed before it gives every name back what it held, and of one killed after it only
// the staging folder goes. A staging folder in which nothing had begun to move yet simply goes.
//
// The recovery acts only inside the folder, through real folders opened without following links,
// and moves and removes names only on those folders' descriptors (nothing of /proc, which a
// chroot, a container or a rescue system may lack): a staging folder is one of its names, a real
// folder holding its hold's file; a look-alike, a link under such a name, or a folder without the
// file that holds anything (a person's own) is left alone, and of what a staging folder's ".kept"
// and ".added" hold only the regular files the set put there go back. An empty folder of such a
// name goes: a program killed between making its staging folder and marking it, or between
// removing the mark and the folder, leaves one, and a program at that step finds its folder gone
// and makes another. A folder this user may only read keeps a staging folder that had nothing to
// put back: the whole set beside it reads all the same.
//
// Names are moved, never followed: a link under a name is replaced as a link and the file it
// points to is never touched. A name that is a folder, or a file this user may not write (its
// owner made it read-only), is refused before anything moves. A file that a name held gives the
// new file its mode, owner and group. Inside the staging folder the names ".held", ".kept" and
// ".added" are the set's own.

#include <QString>

#include "core/files/StagingHold.h"

class ReplacingFileSet {
public:
    explicit ReplacingFileSet(const QString& folder);
    // Removes the staging folder and what it holds: the files of a set not placed, the files the
    // names held before a set was placed. What could not be put back stays there, for the next
    // Recover to put back.
    ~ReplacingFileSet();
    ReplacingFileSet(const ReplacingFileSet&) = delete;
    ReplacingFileSet& operator=(const ReplacingFileSet&) = delete;

    // Puts back or clears what the sets of other programs (or of this one, given up) left in the
    // folder, whose `index` is the name given to Place: afterwards the folder holds one whole set
    // or what it held before the first of them, and no staging folder of theirs, not even an empty
    // one. A staging folder of a program at work is left alone, and one in a folder this user may
    // not write with nothing to put back stays for a program that may. FALSE when something could
    // not be put back or removed, or a hold's file cannot be opened: FailedName() (a path within
    // the folder) and Error() say which and why; what was not put back stays in its staging folder
    // and the folder holds no index for it.
    bool Recover(const QString& index);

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
    // The folder and the staging folder, opened once by Open: the set is placed and cleared away
    // in the folders it was made in, whatever their paths lead to by then.
    int m_folderFd = -1;
    int m_stagingFd = -1;
    StagingHold m_hold;
    QString m_failedName;
    int m_error = 0;
    bool m_restored = true;
};
