/*
 * Calls the five installers of the book documents in turn; a further document needs its own call
 * here.
 */
#include "books/BooksModule.h"

#include "books/accountbook/ZwSanLDoc.h"
#include "books/accountlist/ZwSubtPrnDoc.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/interest/QvxmDoc3.h"
#include "books/search/MarkyDoc.h"

void InstallBooks() {
    InstallAccountBook();
    InstallBalancesTable();
    InstallRecordSearch();
    InstallAccountList();
    InstallInterestTable();
}
