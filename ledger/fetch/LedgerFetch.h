#pragma once
// The general ledger's formula functions: what report cells, form columns, entry templates and
// data checks read of the ledger. The ledger registers them in the table of fetch functions
// (report/fetch/FetchFunctions.h) when it registers at start-up; the application calculator finds
// them there:
//
//   yjm(1001,3)        balance of 1001 and its sub-accounts at the end of month 3 (yjc: at its
//                      start; ydm, ydc: credit balance counted positive; YJM: quantity column)
//   fj(1001,"1:3")     debit turnover of months 1 to 3 (fd credit, nj and nd net movement)
//   tjm(1001)          sum of the debit balances of the accounts under 1001 (tdm: credit ones)
//   tl(1002,1001)      amount debited to 1002 against credits of 1001; tll, tp, tpp, k, kd
//   pzt(), p(), pk()   the calculation date and the entry-template context
//   yjm1(1001)         trailing digits: only lines whose fetch flag is one of them
//   yjm(1001\01)       a backslash adds project, second project, unit and JC parts (table PM)
//
// Only posted lines (MK "4") count. A function with a file argument reads that year data file.
// Number results are plain texts (no ",", at most 6 decimals, zero the empty text).

#include <QString>

class CFetchContext;
class CCodeSelection;
class CVariableSet;

// Registers the functions below under the owner in the table of fetch functions.
void RegisterLedgerFetchFunctions(const void* owner);
// The variables the functions take their defaults from: #z the open year data file (zw()), #n
// and #y the year and the month of the calculation date (pzt(0), pzt(1)).
void AppendLedgerFetchVariables(CVariableSet& set);

// 0: not a ledger name (the calculator looks further); 1: result and type (4 number, 5 text) set;
// -1: failed, with the calculator's code set, or with no code where the function fails without
// one (a voucher "tl" cannot split, "pk" index outside 0 to 3, more than five parts). A query the
// engine refuses fails with code 0 and the engine's words.
int CallLedgerFunction(CFetchContext& context, const QString& name, const QString& arguments,
                       QString& result, int& type);

// The condition of a multi-part account argument "account\project\project2\unit\jc", each part a
// code list; the argument is evaluated first when it holds other characters than
// "0123456789-\;*?". The argument becomes the non-empty parts' conditions, each followed by
// " And ". 1 when it had more than one part (rows of PM), 0 for one part (rows of P0), -1 when
// evaluation failed (code set) or it had more than five parts (no code). With accounts given, an
// argument of one part also leaves its accounts there.
int BuildMultiKeyCondition(CFetchContext& context, QString& argument,
                           CCodeSelection* accounts = nullptr);
