#pragma once
// Comparing a restored year file with the one that was backed up, row by row, as far as an archive
// can bring rows back.

#include "tests/support/DatabaseRows.h"

// Table by table, fails the test with the rows one file has and the other lacks. Texts count
// without trailing blanks (fixed-width texts, whose trailing blanks never count), and absent
// values, which an archive cannot hold, count as an empty text or a zero.
void ExpectRestoredRows(const DatabaseRows& restored, const DatabaseRows& backedUp);
