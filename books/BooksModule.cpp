#include "books/BooksModule.h"

#include "books/balances/ZwFaShengEDoc.h"

void InstallBooks() {
    InstallBalancesTable();
}
