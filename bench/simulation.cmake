# Whole simulation runs against their parts: draws, the engine's analysis,
# counting, and the engine's concordance-matrix floor.
add_executable(bench_simulation ${CMAKE_CURRENT_SOURCE_DIR}/bench_simulation.cpp)
target_link_libraries(bench_simulation PRIVATE tavok_core electre benchmark::benchmark)
