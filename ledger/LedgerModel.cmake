# The general ledger's rules without windows: the chart of accounts, vouchers and their store,
# voucher categories, the currencies and their rates, entry types, review, the month-end close,
# the year-end carry-forward, the ledger's tables, the pending links of generated vouchers, the
# stored entry templates and the vouchers computed from them, what counts as a posted line and an
# opening row, the month-end exchange gain and loss, the export and import of the standard
# interface's files, and the fetch functions, which read the ledger for any calculator that
# offers them a fetch context and which the module registers in the report model's table. It links core and the report model (the fetch context, the table and
# the application calculator). Sets kavo_ledger_model_sources to its files.
kavo_model_library(ledger LIBS report_model)
