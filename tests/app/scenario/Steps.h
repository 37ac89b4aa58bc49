#pragma once
// The steps of the year in the order the accountant takes them. Each drives the program through
// its windows, checks what it did against figures the test computes on its own, and leaves the
// books to the next step.

class Scenario;

// The account set's unit, business months, chart of accounts with a foreign-currency and a
// quantity account, currencies, and the opening balances, checked to balance.
void SetUpTheBooks(Scenario& scenario);
