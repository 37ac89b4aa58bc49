#pragma once
// The steps of the year in the order the accountant takes them. Each drives the program through
// its windows, checks what it did against figures the test computes on its own, and leaves the
// books to the next step.

class Scenario;

// The administrator's part of the set-up: the unit's name, the business months looked at, and the
// accountant and the bookkeeper with their rights. The administrator stays logged in.
void SetUpThePeople(Scenario& scenario);

// The people set up, then, as the bookkeeper: voucher categories, chart of accounts with a
// foreign-currency and a quantity account, the currency with its rates, and the opening balances,
// checked to balance.
void SetUpTheBooks(Scenario& scenario);

// The vouchers of January and February in two categories (one from an entry template, one by the
// exchange gain and loss command), printed, reviewed by a second operator, and both months closed.
void EnterAndPostVouchers(Scenario& scenario);

// The ledger and detail books, the balances and turnover table and the record search, their
// figures checked against sums of the voucher table, and printed.
void ReadTheBooks(Scenario& scenario);

// A report whose cells fetch the ledger's balances and turnovers: made, calculated, audited and
// printed.
void ReportFromTheLedger(Scenario& scenario);

// A single-entry bank account kept by date and reconciled with the bank's statement.
void KeepTheBankAccount(Scenario& scenario);

// A fixed-asset card and the month's depreciation run into a voucher.
void DepreciateFixedAssets(Scenario& scenario);

// Vouchers generated from a small business data file.
void GenerateBusinessVouchers(Scenario& scenario);

// A backup, a restore over changed books, and every figure found again.
void BackUpAndRestore(Scenario& scenario);

// The year carried forward into 2008 and the new year's opening balances read there.
void CarryTheYearForward(Scenario& scenario);

// The standard-interface account-set file exported, imported into a new account set and compared.
void ExchangeTheStandardInterface(Scenario& scenario);
