# The books' queries without windows: the rows of the account books (amounts, quantities, multiple
# columns), the month dates they are read by and the conditions of the record search. It links the
# ledger model.
# Sets kavo_books_model_sources to its files.
kavo_model_library(books LIBS ledger_model)
