# The report engine without windows: formula variable sets, the report data block and the report
# files. It links only core, so that the fuzz build (which has no widgets) takes it too.
# Sets kavo_report_model_sources to its files.
set(kavo_report_model_sources)
foreach(sub model files variables storage catalog)
  kavo_folder_sources(found ${CMAKE_SOURCE_DIR}/report/${sub} EXCLUDE "/dialogs/")
  list(APPEND kavo_report_model_sources ${found})
endforeach()
add_library(report_model STATIC ${kavo_report_model_sources})
target_link_libraries(report_model PUBLIC core)
kavo_unity(report_model ${KAVO_UNITY_BATCH})
kavo_precompile(report_model)
