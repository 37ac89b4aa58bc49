#pragma once
// The bookkeeper's part of setting up the books, through the account dialog in its two set-up
// uses and the currency dialog: the chart, the currency with its rates, the accounts' quantity
// and currency attributes, and the opening balances.

class Scenario;

void EnterTheChart(Scenario& scenario);
void SetUpTheCurrency(Scenario& scenario);
void GiveTheAccountsTheirAttributes(Scenario& scenario);
void EnterTheOpeningBalances(Scenario& scenario);
