# Result tables under a virtual display: resizing the SMAA-III view from 3 to
# 50 alternatives, and redrawing it after a publication. Run by hand:
#   xvfb-run -a -s "-screen 0 8192x2300x24" build/bench/bench_gui_results
if(TAVOK_GUI AND TARGET tavok_gui)
  add_executable(bench_gui_results ${CMAKE_CURRENT_LIST_DIR}/bench_gui_results.cpp)
  target_link_libraries(bench_gui_results PRIVATE tavok_gui benchmark::benchmark)
endif()
