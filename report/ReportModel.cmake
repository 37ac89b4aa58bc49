# The report engine without windows: formula variable sets, the report data block, the report
# files, what the fetch functions read their arguments into and the table the modules register
# them in, and the application calculator with the report functions. It links only core, so that
# the fuzz build (which has no widgets) takes it too.
# Sets kavo_report_model_sources to its files.
kavo_model_library(report LIBS core)
