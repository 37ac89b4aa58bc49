#pragma once
// The file layer every connection opens its files through: SQLite's own file layer, with two
// savings for the rollback journal that cost nothing in safety.
//
// - A journal opened to write a transaction stays open when SQLite closes it, and the next
//   transaction of this program on the same file gets it back as long as the journal's name
//   still leads to it. SQLite opens such a journal as a file it may create, and the base layer
//   syncs the folder at the first sync of a journal opened that way, so that the journal's entry
//   is durable before the first change reaches the database. A journal found on the disk proves
//   nothing of the kind (a program killed just after making it leaves an empty journal whose
//   entry was never synced), but the kept one is the very file whose folder was synced, or whose
//   base file still owes that sync and makes it. Opening the existing journal anew as a file it
//   may create would sync the folder again at every transaction, a disk flush for nothing. The
//   kept journal is closed when SQLite deletes it, or when another program has deleted it.
// - What SQLite writes into a journal (three writes for every page: its number, its content and
//   a checksum) is gathered in memory and written as one block when the block is full, when
//   SQLite writes elsewhere in the journal, syncs it or closes it; reading and measuring the
//   journal see the gathered bytes. SQLite relies on nothing of the journal on the disk before
//   it has synced it, and changes no page of the database file before that sync. A block the
//   disk refuses (full, a quota, an I/O error) stays gathered, so that a rollback still reads
//   every page's old content, and fails the write or the sync that needed it: a transaction
//   the disk cannot hold is refused and undone whole, in SQLite's cache as in the file.

struct sqlite3_vfs;

namespace platform::db {

// The name to open connections with; registered on first use. Null when SQLite has no file
// layer to build on (the connection then uses the default).
const char* KeptJournalVfsName();

// The file layer this one builds on for files opened, and names looked up, from now on; returns
// the one it built on until now. Tests put a layer of their own beneath to make the disk fail where
// they choose.
sqlite3_vfs* SetKeptJournalBaseForTests(sqlite3_vfs* beneath);

}  // namespace platform::db
