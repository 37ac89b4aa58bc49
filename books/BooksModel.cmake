# The books' queries without windows: the rows of the account books (amounts, quantities, multiple
# columns), the month dates they are read by, the accounts the balances table lists, the conditions
# of the record search and the interest calculation with its posting. It links the ledger model.
# Sets kavo_books_model_sources to its files.
kavo_model_library(books LIBS ledger_model)
