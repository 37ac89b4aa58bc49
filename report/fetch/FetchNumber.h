#pragma once
// The text a fetch function gives for a number: no thousands separators, at most the decimals
// asked for (6 unless told), trailing zeros dropped, and zero as the empty text. Every module's
// fetches answer so, so that a report shows the same for the same figure whichever ledger it
// comes from.
//
//   result = FetchNumberText(balance);   // 1234.5 gives "1234.5", 0 gives ""

#include <QString>

QString FetchNumberText(double value, int decimals = 6);
