#pragma once
// The single-entry ledger's fetch functions, the formula functions whose names begin with "xm":
// turnovers and balances of single-entry accounts read from PX of a year data file. The letters
// after "xm" are read as the general ledger's fetch names are (f turnover, n net turnover, y
// balance, t total of one-sided balances; j debit, d credit; c opening, m closing); in lower
// case they fetch amounts (MY), with any capital quantities and foreign amounts (NU).
//
//   xmfj(1001,3)        debits of 1001 and its sub-accounts in business month 3
//   xmyjm(1001;1002,12) their balance at the end of month 12, debit positive
//   xmnd(1001,"1:3",#z) credit minus debit over months 1 to 3 of a named file
//
// Arguments: the accounts (codes joined by ";", each with its sub-accounts, wildcards allowed),
// the business months (blank: #y) and the data file (blank: #z). Only rows counted in the
// unit's balances (MK "4") are summed: opening rows count only into opening and closing
// balances, rows recorded by the other side only never.

#include <QString>

class CFetchContext;

// 0 when the name is not one of these functions (the calculator looks further); 1 with a number
// result (type 4, at most six decimals, no separators); -1 with the calculator's error set: the
// argument count, the file (-206), the months (-207 to -209) or the engine's refusal.
int CallXmFetchFunction(CFetchContext& context, const QString& name, const QString& arguments,
                        QString& result, int& type);

// Registers the functions under the owner in the table of fetch functions
// (report/fetch/FetchFunctions.h).
void RegisterXmFetchFunctions(const void* owner);
