# The business data's rules without windows: the catalogues of goods, customers, warehouses and
# cash accounts, the goods documents, settlements and cost sheets, the data file's settings, the
# voucher generator's data sets, back-links, balance queries and completeness check and the
# voucher lines built from documents. It needs no other module: it links core alone. Sets
# kavo_business_model_sources to its files.
kavo_model_library(business LIBS core)
