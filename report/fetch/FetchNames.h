#pragma once
// The names of the ledgers' fetch functions: the letters of a name select what is fetched (f or n
// and j or d: turnover debit or credit; y or t, then j or d, then c or m: balances), capital
// letters give a name a meaning of its own, and trailing digits carry an argument. The general
// ledger and the single-entry ledger read their function names through these, so that both spell
// them alike.

#include <QString>

// Lower-cases the name and completes it to its normal form (see NormalizeLedgerFetchName): 1 when
// it was written in lower case, 0 when it held capitals; -1 when it is no fetch name, the name then
// unchanged.
int ParseLedgerFetchName(QString& name);

// A lower-case name turned into fj, fd, nj, nd or a form of three letters: y or t, j or d, c or m
// ("jf" gives fj, "yd" ydm, "yc" yjc, "ymd" ydm, "yjmx" yjm). 0 when it is no fetch name ("yx").
int NormalizeLedgerFetchName(QString& name);

// Cuts the name at its first digit: "ye12" gives "ye" and "12" with 1; "y1e" gives "y" and "1e"
// with 0 (the rest is not all digits). A name without digits stays whole with 1.
int SplitFetchNameDigits(QString& name, QString& digits);
