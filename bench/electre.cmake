# Outranking engine: one analysis of seeded random models, against the floor
# of computing the concordance matrix alone.
add_executable(bench_electre ${CMAKE_CURRENT_SOURCE_DIR}/bench_electre.cpp)
target_link_libraries(bench_electre PRIVATE electre benchmark::benchmark)
