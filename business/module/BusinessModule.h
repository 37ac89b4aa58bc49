#pragma once
// Puts the voucher generator behind the ledger's generator interface (VoucherGeneratorLink.h), so
// that saving, renumbering and deleting generated vouchers check, write, move and clear their
// links in the business data file, and fills the Settings openers of the generator's dialogs
// (data source 942, relations 943, kind in use 944) and the balance comparison (template 110).
// Called once at start-up, and by the tests that need it.

void InstallVoucherGenerator();
