#pragma once
// Installs the openers of the general ledger's Settings dialogs into the application's table
// (GetSettingsDialogs), so that their Settings commands open them, and its account dialog into
// the table through which the other modules pick accounts (GetAccountDialogs), and its voucher
// rules into the make-voucher dialog's table (GetVoucherMaking). Called once at start-up, and by
// tests that run those commands, pick accounts or make vouchers.

void InstallLedgerDialogs();
