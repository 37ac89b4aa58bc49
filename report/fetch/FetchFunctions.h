#pragma once
// The table of the modules' fetch functions: each module registers the names of its formula
// functions when it registers at start-up, and the application calculator looks up every name it
// does not know itself here, handing the function found its fetch context.
//
//   RegisterFetchFunctions(this, {u"yjm", u"fj", ...}, CallLedgerFunction);   // at start-up
//   if (const int answer = CallFetchFunction(context, name, arguments, result, type)) ...
//   UnregisterFetchFunctions(this);                                         // when it goes
//
// A name is registered in its normal form; a written name finds its function under the name
// itself, then under the forms the ledgers' fetch names take (FetchNames.h): "xm" and a fetch
// name ("xmjy" under "xmyjm"), a fetch name with its flag digits cut and its letters put in order
// ("Yjm12" under "yjm"), or the letters before the flag digits ("tl12" under "tl"). The function
// is called with the name as written, so that it reads the capitals and the flags itself, and may
// still decline it.

#include <QString>
#include <functional>
#include <initializer_list>

class CFetchContext;

// 0: not the function's name after all; 1: result and type (4 number, 5 text) set; any other
// answer, by convention -1: the function failed and left its code in the context's calculator.
using FetchFunction = std::function<int(CFetchContext& context, const QString& name,
                                        const QString& arguments, QString& result, int& type)>;

// Registers the function under each name, after the functions registered before under the same
// name; an owner registering a name again replaces its function.
void RegisterFetchFunctions(const void* owner, std::initializer_list<const char16_t*> names,
                            FetchFunction function);
// Takes every name of the owner out of the table.
void UnregisterFetchFunctions(const void* owner);

// Offers the call to the functions the name finds, in the order of their registration, until one
// answers; the answer (see FetchFunction), 0 when none knows the name.
int CallFetchFunction(CFetchContext& context, const QString& name, const QString& arguments,
                      QString& result, int& type);
