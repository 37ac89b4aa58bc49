# The general ledger's rules without windows: the chart of accounts, vouchers and their store,
# voucher categories, the currencies and their rates, entry types, review, the month-end close,
# the year-end carry-forward, the ledger's tables, the pending links of generated vouchers and the
# stored entry templates, what counts as a posted line and an opening row, the month-end exchange
# gain and loss, and the fetch functions, which read the ledger for any calculator that offers
# them a fetch context. It links core and the report model (the fetch context).
# Sets kavo_ledger_model_sources to its files.
kavo_model_library(ledger LIBS report_model)
