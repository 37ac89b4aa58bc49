# The fixed assets' rules without windows: the depreciation of a card by its method. It links only
# core. Sets kavo_assets_model_sources to its files.
kavo_model_library(assets LIBS core)
