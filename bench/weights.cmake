# Hit-and-run weight draws against the engine's analysis, and a run whose
# bounds need them against the same run without bounds.
add_executable(bench_weights ${CMAKE_CURRENT_SOURCE_DIR}/bench_weights.cpp)
target_link_libraries(bench_weights PRIVATE tavok_core electre benchmark::benchmark)
