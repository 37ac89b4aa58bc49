#pragma once
// The file layer every connection opens its files through: SQLite's own file layer, with two
// savings for the rollback journal that cost nothing in safety.
//
// - A journal kept from an earlier, committed transaction is opened as the existing file it
//   is. SQLite opens a journal as a file it may create, and after creating one it syncs the
//   folder so that the entry is durable before the first change reaches the database; the kept
//   journal had its folder synced before its first commit, and syncing it again for every
//   transaction only costs the disk a flush.
// - What SQLite writes into a journal (three writes for every page: its number, its content and
//   a checksum) is gathered in memory and written as one block when SQLite reads, measures,
//   truncates, syncs or closes the journal. SQLite relies on nothing of the journal before it
//   has synced it, and changes no page of the database before that sync.

namespace platform::db {

// The name to open connections with; registered on first use. Null when SQLite has no file
// layer to build on (the connection then uses the default).
const char* KeptJournalVfsName();

}  // namespace platform::db
