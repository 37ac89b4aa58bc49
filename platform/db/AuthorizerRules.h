#pragma once
// What the connection's guards (SqlConfinement for the SQL window, ReadOnlyQuery for formula
// queries) agree on: which PRAGMAs only look at the file, which settings may be read, and which
// functions reach beyond the file. One list, so that the two guards never drift apart.

namespace platform::db::authorizer {

// A PRAGMA that only looks at the file (its argument names a table or an index, or limits a
// check), with or without an argument.
bool IsInspectingPragma(const char* name);
// A setting that may be read (the PRAGMA without a value) but never set.
bool IsReadableSetting(const char* name);
// A PRAGMA that may run: it inspects, or it reads a setting without giving it a value.
bool IsLookingPragma(const char* name, const char* value);
// A function that loads code or otherwise reaches beyond the file.
bool IsRefusedFunction(const char* name);

}  // namespace platform::db::authorizer
