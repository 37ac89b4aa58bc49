#pragma once
// The account books and ledger reports install their documents into the general ledger's
// templates at start-up (the ledger registers the templates, this folder builds what they show).

// Installs every document of this folder that is built: template 106, the balances and turnover
// table.
void InstallBooks();
