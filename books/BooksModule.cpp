#include "books/BooksModule.h"

#include "books/accountlist/ZwSubtPrnDoc.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/search/MarkyDoc.h"

void InstallBooks() {
    InstallBalancesTable();
    InstallRecordSearch();
    InstallAccountList();
}
