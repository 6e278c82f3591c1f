# The iteration loop allocates nothing: a binary of its own, whose counting
# operator new sees every allocation of the process.
if(TARGET tavok_core)
  add_executable(alloc_tests ${CMAKE_CURRENT_SOURCE_DIR}/alloc/test_no_allocation.cpp)
  target_link_libraries(alloc_tests PRIVATE tavok_core GTest::gtest GTest::gtest_main)
  add_test(NAME alloc_tests COMMAND alloc_tests)
endif()
