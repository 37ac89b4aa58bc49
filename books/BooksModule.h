#pragma once
// The account books and ledger reports install their documents into the templates of both ledgers
// at start-up (the ledgers register the templates, this folder builds what they show).

// Installs every document of this folder under the general ledger's template (102 the account
// book, 106 the balances and turnover table, 107 the record search, 108 the interest table, 109
// the account list) and the single-entry ledger's (122, 126, 127, 128, 130).
void InstallBooks();
