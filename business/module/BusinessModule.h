#pragma once
// Puts the voucher generator behind the ledger's generator interface (VoucherGeneratorLink.h), so
// that saving, renumbering and deleting generated vouchers check, write, move and clear their
// links in the business data file. Called once at start-up, and by the tests that need it.

void InstallVoucherGenerator();
