# The report engine without windows: formula variable sets, the report data block, the report
# files and what the fetch functions read their arguments into. It links only core, so that the
# fuzz build (which has no widgets) takes it too.
# Sets kavo_report_model_sources to its files.
kavo_model_library(report LIBS core)
