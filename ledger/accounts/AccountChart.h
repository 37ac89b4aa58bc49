#pragma once
// Which of the two charts of accounts a rule or a window works on: the general ledger's (SUBT,
// its entries in P0, module 1) or the single-entry ledger's (XM, its entries in PX, module 2).
// The charts' records and the module hooks still tell them by a flag, 1 for the general ledger and
// 0 for the single-entry ledger; the functions below convert at those edges.
//
//   const AccountChart chart = ChartOfLedgerFlag(ledgerKind);   // from a module hook's int
//   if (AccountExists(chart, "1001", db)) ...
//   WriteLogRow(ModuleOfChart(chart), 0, note);

enum class AccountChart {
    kSingleEntry,
    kGeneralLedger,
};

// A flag as the charts' records keep it: non-zero names the general ledger's chart.
constexpr AccountChart ChartOfLedgerFlag(int ledgerFlag) {
    return ledgerFlag ? AccountChart::kGeneralLedger : AccountChart::kSingleEntry;
}
constexpr int LedgerFlagOfChart(AccountChart chart) {
    return chart == AccountChart::kGeneralLedger ? 1 : 0;
}
// The module the chart belongs to, as rights and log rows count them: 1 or 2.
constexpr int ModuleOfChart(AccountChart chart) {
    return chart == AccountChart::kGeneralLedger ? 1 : 2;
}
