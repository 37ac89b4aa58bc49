# The single-entry ledger's rules without windows: its entry rows, loaded and saved whole as the
# session operator's, the bank reconciliation and the tables with their upgrades. It links the
# ledger model (what a posted line is and the ledger's tables). Sets kavo_single_model_sources to
# its files.
kavo_model_library(single LIBS ledger_model)
