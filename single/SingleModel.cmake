# The single-entry ledger's rules without windows: its entry rows, loaded and saved whole as the
# session operator's, the bank reconciliation, the tables with their upgrades and the fetch
# functions. It links the ledger model (what a posted line is, the ledger's tables and, beneath
# it, the fetch context). Sets kavo_single_model_sources to its files.
kavo_model_library(single LIBS ledger_model)
