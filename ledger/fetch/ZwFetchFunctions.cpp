// The general ledger's answer to the calculator's offer of a function name.

#include "ledger/ZwDataType.h"
#include "ledger/fetch/LedgerFetch.h"
#include "report/calculator/CaculateChild.h"

int CZwDataType::CallFunction(CCaculate* calculator, const QString& name, const QString& arguments,
                              QString& result, int& type) {
    // Only the application calculator carries the data file, the date and the context the
    // ledger's functions read.
    auto* child = dynamic_cast<CCaculateChild*>(calculator);
    return child ? CallLedgerFunction(*child, name, arguments, result, type) : 0;
}
