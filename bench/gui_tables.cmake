# Speed of the model tables at the largest problem size (50 alternatives,
# 20 criteria) with real widgets; needs a display: xvfb-run -a bench_gui_tables
if(TAVOK_GUI AND TARGET tavok_gui)
  add_executable(bench_gui_tables ${CMAKE_CURRENT_LIST_DIR}/bench_gui_tables.cpp)
  target_link_libraries(bench_gui_tables PRIVATE tavok_gui benchmark::benchmark)
endif()
