# The business data's rules without windows: the catalogues of goods, customers, warehouses and
# cash accounts. It links only core. Sets kavo_business_model_sources to its files.
kavo_model_library(business LIBS core)
