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
//   a checksum) is gathered in memory and written as one block when SQLite reads, measures,
//   truncates, syncs or closes the journal. SQLite relies on nothing of the journal before it
//   has synced it, and changes no page of the database before that sync.

namespace platform::db {

// The name to open connections with; registered on first use. Null when SQLite has no file
// layer to build on (the connection then uses the default).
const char* KeptJournalVfsName();

}  // namespace platform::db
