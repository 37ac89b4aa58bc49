# The fixed assets' rules without windows: the depreciation of a card by its method and the card's
# record with its checks. It links the ledger model (the accounts' codes). Sets
# kavo_assets_model_sources to its files.
kavo_model_library(assets LIBS ledger_model)
