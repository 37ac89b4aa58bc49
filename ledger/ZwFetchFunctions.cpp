// The general ledger's answer to the calculator's offer of a function name.

#include "ledger/ZwDataType.h"
#include "ledger/fetch/LedgerFetch.h"
#include "report/fetch/FetchContext.h"

int CZwDataType::CallFunction(CCaculate* calculator, const QString& name, const QString& arguments,
                              QString& result, int& type) {
    // Only a calculator that is a fetch context (the application's) carries the data file, the
    // date and the entry-template context the ledger's functions read.
    auto* context = dynamic_cast<CFetchContext*>(calculator);
    return context ? CallLedgerFunction(*context, name, arguments, result, type) : 0;
}
