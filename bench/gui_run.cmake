# A run from the window against tavok-batch over the same model (50 x 20,
# SMAA-III, 10000 iterations); needs a display:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench_gui_run
if(TAVOK_GUI AND TARGET tavok_gui AND TARGET tavok-batch)
  add_executable(bench_gui_run ${CMAKE_CURRENT_LIST_DIR}/bench_gui_run.cpp)
  target_link_libraries(bench_gui_run PRIVATE tavok_gui benchmark::benchmark)
  target_compile_definitions(bench_gui_run PRIVATE TAVOK_BATCH="$<TARGET_FILE:tavok-batch>")
  add_dependencies(bench_gui_run tavok-batch)
endif()
