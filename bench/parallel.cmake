# The run on two threads against one, and against a plain implementation.
add_executable(bench_parallel ${CMAKE_CURRENT_SOURCE_DIR}/bench_parallel.cpp)
target_link_libraries(bench_parallel PRIVATE tavok_core electre benchmark::benchmark)
