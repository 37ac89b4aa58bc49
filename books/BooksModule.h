#pragma once
// The account books and ledger reports install their documents into the general ledger's
// templates at start-up (the ledger registers the templates, this folder builds what they show).

// Installs every document of this folder that is built: template 106, the balances and turnover
// table, 107, the ledger record search, and 109, the account list.
void InstallBooks();
